/*
 * Builds the ordered list of suite INI files from XDG_CONFIG_DIRS and the user's settings folder.
 * ReadInstallPath walks that list and returns the first acceptable InstallPath.
 */
#include "platform/install_path.h"

#include <cstdlib>

#include "platform/ini_settings.h"

namespace platform {
namespace {

constexpr const char* kSuiteFile = "/KOR Zedud/KOR Zedud.ini";

}  // namespace

std::vector<std::string> InstallPathFiles() {
  std::vector<std::string> files;
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  const std::string list = dirs && dirs[0] ? dirs : "/etc/xdg";
  size_t start = 0;
  // The <= runs one more pass after the last ':', so the final entry is taken. With "/a::/b", the
  // empty middle entry is dropped below.
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    // Relative entries are not valid there and would depend on the working folder.
    if (!entry.empty() && entry[0] == '/') files.push_back(entry + kSuiteFile);
    start = end + 1;
  }
  if (const std::string folder = SettingsFolder(); !folder.empty())
    files.push_back(folder + "/KOR Zedud.ini");
  return files;
}

std::string ReadInstallPath() {
  for (const std::string& file : InstallPathFiles()) {
    const auto value = ReadIniValue(file, "General", "InstallPath");
    // An empty or over-long value does not end the search; the next file is tried.
    if (value && !value->empty() && value->size() <= kMaxInstallPathLength) return *value;
  }
  return std::string();
}

}  // namespace platform
