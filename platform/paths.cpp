/*
 * Path helpers for '/' separated names: slash conversion, the absolute test, joining a relative
 * name onto a folder, and the running program's file and folder.
 */
#include "platform/paths.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace platform {

std::string ForwardSlashes(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

bool IsAbsolutePath(std::string_view name) {
  return !name.empty() && name[0] == '/';
}

std::string ResolveInFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || IsAbsolutePath(name)) return name;
  return folder + "/" + name;
}

std::string ExecutablePath() {
  char path[PATH_MAX];
  // readlink adds no terminating NUL, so the string is built from the returned length n; n < 0
  // (failure) also gives empty.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  return std::string(path, static_cast<size_t>(n));
}

std::string ProgramFolder() {
  const std::string exe = ExecutablePath();
  const size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return std::string();
  return exe.substr(0, slash);
}

}  // namespace platform
