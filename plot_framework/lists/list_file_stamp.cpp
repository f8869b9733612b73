/*
 * Takes a file's stat identity (device, inode, size, write time in nanoseconds) and compares two
 * paths by device and inode.
 */
#include "plot_framework/lists/list_file_stamp.h"

namespace kor {

ListFileStamp StampOf(const struct stat& info) {
  ListFileStamp stamp;
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(info.st_dev);
  stamp.inode = static_cast<uint64_t>(info.st_ino);
  stamp.size = static_cast<int64_t>(info.st_size);
  // Example: 2 s and 5 ns give 2000000005.
  stamp.writeTimeNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}

ListFileStamp StampListFile(const std::string& path) {
  struct stat info {};
  // An empty path or a failed stat gives an empty stamp, so IsSameFile is false for a missing
  // file.
  if (path.empty() || stat(path.c_str(), &info) != 0) return {};
  return StampOf(info);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  const ListFileStamp first = StampListFile(a);
  const ListFileStamp second = StampListFile(b);
  return first.exists && second.exists && first.device == second.device &&
         first.inode == second.inode;
}

}  // namespace kor
