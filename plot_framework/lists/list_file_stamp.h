#pragma once
// What a list file is on disk at one moment: which file (device and inode)
// and its size and write time. A document compares the stamp it took when
// it read or wrote the list with the file's stamp now, so that it never
// writes over lines that another program or window added meanwhile.

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace kor {

struct ListFileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t writeTimeNs = 0;

  bool operator==(const ListFileStamp&) const = default;
};

ListFileStamp StampOf(const struct stat& info);

// The stamp of the file path names now (a link is followed); exists is false
// when there is none.
ListFileStamp StampListFile(const std::string& path);

// True when both paths name one existing file (the same device and inode,
// links followed), however each is spelled.
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace kor
