#include "platform/paths.h"

#include <algorithm>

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

}  // namespace platform
