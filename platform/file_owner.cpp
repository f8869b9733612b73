/*
 * Copies the replaced file's owner, group and permission bits onto the open new file. A refused
 * full chown is retried with the group alone.
 */
#include "platform/file_owner.h"

#include <unistd.h>

namespace platform {

void GiveOwnerAndMode(int fd, const struct stat& original) {
  if (original.st_uid != geteuid() || original.st_gid != getegid()) {
    if (fchown(fd, original.st_uid, original.st_gid) != 0)
      (void)!fchown(fd, static_cast<uid_t>(-1), original.st_gid);
  }
  (void)!fchmod(fd, original.st_mode & 07777);
}

}  // namespace platform
