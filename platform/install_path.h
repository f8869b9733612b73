#pragma once
// "InstallPath": the suite's installation folder, from "KOR Zedud/KOR
// Zedud.ini" ([General] or before any section). The system-wide files under
// $XDG_CONFIG_DIRS (default "/etc/xdg") come first, in their order, then the
// user's under $XDG_CONFIG_HOME: the first non-empty value decides.

#include <string>
#include <vector>

namespace platform {

// Longer values are not taken (the length that messages and the installer
// allow).
inline constexpr size_t kMaxInstallPathLength = 259;

// The files read, in the order they are asked.
std::vector<std::string> InstallPathFiles();

// The value; empty when no file gives one.
std::string ReadInstallPath();

}  // namespace platform
