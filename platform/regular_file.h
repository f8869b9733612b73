#pragma once
// Opening a file the user names for reading (task files, included files,
// permittivity and port signal files, settings). The open never blocks: a
// FIFO or a device at such a name would hang the open or never end, so
// anything but a regular file is refused.

#include <cstdio>
#include <string>

namespace platform {

// Opens path for reading in binary mode. Null when it cannot be opened
// (errno set) or is no regular file (errno set to EINVAL, *notRegular set
// when not null).
std::FILE* OpenRegularFile(const std::string& path, bool* notRegular = nullptr);
// The same for reading and writing in place ("r+b"): a file the program
// wrote itself and now updates.
std::FILE* OpenRegularFileForUpdate(const std::string& path, bool* notRegular = nullptr);

}  // namespace platform
