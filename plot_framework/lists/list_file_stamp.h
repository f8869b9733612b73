#pragma once
// What a list file is on disk at one moment (nothing when there is none). A
// document compares the stamp it took when it read or wrote the list with
// the file's stamp now, so that it never writes over lines that another
// program or window added meanwhile.

#include <optional>

#include "platform/file_identity.h"

namespace kor {

using ListFileStamp = std::optional<platform::FileIdentity>;

}  // namespace kor
