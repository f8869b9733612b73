#pragma once
// What a list file is on disk at one moment (nothing when there is none). A
// document compares the stamp it took when it read or wrote the list with
// the file's stamp now, so that it never writes over lines that another
// program or window added meanwhile.

#include <optional>
#include <string>

#include "platform/file_identity.h"

namespace kor {

using ListFileStamp = std::optional<platform::FileIdentity>;

// True when both paths name one existing file (the same device and inode,
// links followed), however each is spelled.
inline bool IsSameFile(const std::string& a, const std::string& b) {
  const ListFileStamp first = platform::FileIdentity::OfName(a);
  const ListFileStamp second = platform::FileIdentity::OfName(b);
  return first && second && first->SameFileAs(*second);
}

}  // namespace kor
