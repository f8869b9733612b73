/*
 * Reads and changes the owner-execute bit of a frame file, by path or through an open descriptor,
 * and maps it to FrameFlag, where a failed stat or fstat gives kMissing. Each change keeps every
 * other permission bit as it was.
 */
#include "platform/frame_flag.h"

#include <sys/stat.h>

namespace platform {
namespace {

FrameFlag FlagOfMode(mode_t mode) {
  return (mode & S_IXUSR) ? FrameFlag::kShown : FrameFlag::kNew;
}

}  // namespace

FrameFlag ReadFrameFlag(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return FrameFlag::kMissing;
  return FlagOfMode(st.st_mode);
}

FrameFlag ReadFrameFlag(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return FrameFlag::kMissing;
  return FlagOfMode(st.st_mode);
}

bool MarkFrameShown(int fd, bool* setNow) {
  if (setNow) *setNow = false;
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  if (st.st_mode & S_IXUSR) return true;
  // Masking with 07777 hands fchmod only the permission, set-id and sticky bits of st_mode, not
  // its file-type bits. A flag that was already set returned above and leaves setNow false.
  if (fchmod(fd, (st.st_mode & 07777) | S_IXUSR) != 0) return false;
  if (setNow) *setNow = true;
  return true;
}

bool MarkFrameNew(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  return fchmod(fd, (st.st_mode & 07777) & ~static_cast<mode_t>(S_IXUSR)) == 0;
}

bool MarkFrameNew(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  // A result linked to a device or FIFO: its permissions are not ours.
  if (!S_ISREG(st.st_mode)) return true;
  return chmod(path.c_str(), (st.st_mode & 07777) & ~static_cast<mode_t>(S_IXUSR)) == 0;
}

}  // namespace platform
