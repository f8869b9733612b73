/*
 * Builds a FileIdentity from the stat fields of an open descriptor or of a path. A failed fstat or
 * stat yields nullopt.
 */
#include "platform/file_identity.h"

namespace platform {

FileIdentity FileIdentity::Of(const struct stat& info) {
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                      static_cast<int64_t>(info.st_size), static_cast<int64_t>(info.st_mtim.tv_sec),
                      static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

std::optional<FileIdentity> FileIdentity::OfDescriptor(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return std::nullopt;
  return Of(info);
}

std::optional<FileIdentity> FileIdentity::OfName(const std::string& path) {
  struct stat info {};
  // An empty path is refused before stat is called.
  if (path.empty() || stat(path.c_str(), &info) != 0) return std::nullopt;
  return Of(info);
}

}  // namespace platform
