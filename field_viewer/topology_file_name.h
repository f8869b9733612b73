#pragma once
// The topology file beside a field file: the field file's name with its
// extension replaced by ".tt" ("run.ex" → "run.tt").

#include <string>

#include "foundation/errors/kor_lib_error.h"

namespace kor {

// Only a '.' in the last path part counts, so "a.dir/run" has no extension:
// such a name sets "can't transform *.tf to *.tt file name" and gives "".
// Nothing while error is set.
std::string MakeTopologyFileName(const std::string& fieldPath, CKorLibError& error);

}  // namespace kor
