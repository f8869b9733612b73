#pragma once
// Giving a file that replaces another the owner, group and mode of the one
// it replaces.

#include <sys/stat.h>

namespace platform {

// Gives the open file fd the owner and group of original where this
// process may (root; a group the user belongs to), else leaves it the
// writer's own; then original's mode (after the owner: chown clears the
// set-id bits).
void GiveOwnerAndMode(int fd, const struct stat& original);

}  // namespace platform
