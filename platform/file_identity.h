#pragma once
// Which file a name or descriptor stands for at one moment: its device and
// inode tell it from every other file, its size and write time (to the
// nanosecond) from its own earlier states. Every comparison of "the same
// file" or "unchanged since read" goes through this record.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t seconds = 0;      // write time
  int64_t nanoseconds = 0;  // within that second

  bool operator==(const FileIdentity&) const = default;

  static FileIdentity Of(const struct stat& info);
  // The open file; nullopt when it cannot be examined.
  static std::optional<FileIdentity> OfDescriptor(int fd);
  // The file path names now, a link followed; nullopt when there is none.
  static std::optional<FileIdentity> OfName(const std::string& path);

  // The same file (device and inode), whatever it holds now.
  bool SameFileAs(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
  // The same file as info describes.
  bool SameFileAs(const struct stat& info) const { return SameFileAs(Of(info)); }
  int64_t WriteTimeNs() const { return seconds * 1000000000 + nanoseconds; }
};

}  // namespace platform
