#pragma once
// Writing S-matrix files safely. A rewrite goes to a temporary file beside
// the target and is renamed over it, so a failure leaves the old file as it
// was; writers in different processes take an advisory lock on the target
// for the whole read-modify-write.

#include <string>
#include <vector>

#include "foundation/smatrix/smatrix_file_layout.h"
#include "platform/file_lock.h"

namespace kor {

// Writes bytes as the whole file at path (temporary file + rename).
// 0 on success; -1 on any failure (reporter code 2300), the old file then
// unchanged and no temporary file left.
int WriteSMatrixFileImage(const std::string& path, const std::string& bytes);

// Writers of one S-matrix file in different processes wait for each other
// (without a limit: a solver's step goes on when the other is done).
using SMatrixFileLock = platform::RewriteLock;

// Rewrites the whole file at path with these records in order (K = M =
// records.size(), at most kSMatrixFrequencyTableSize) and the given port
// table, as the library's writing sequence would, and leaves the library
// state as that sequence leaves it. 0 or -1; on -1 the old file is unchanged.
int RewriteSMatrixFile(const std::string& path, const SMatrixPortRecord* ports, int portIndexMax,
                       const std::vector<SMatrixRecordView>& records);

}  // namespace kor
