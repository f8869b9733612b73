/*
 * Turns a relative manual path into the first existing file under a sequence of base folders. The
 * program folder and its parents from ManualSearchFolders come first, then the install path, and
 * each base is tried with every entry of kManualFolders in order.
 */
#include "platform/manual_lookup.h"

#include <sys/stat.h>

#include "platform/install_path.h"
#include "platform/paths.h"

namespace platform {
namespace {

std::string WithoutTrailingSlashes(std::string folder) {
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

bool IsFileOtherThanFolder(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link to a file counts and a link to a folder does not.
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

std::optional<std::string> FindManualUnder(const std::string& baseFolder,
                                           const std::string& manualPath) {
  const std::string base = WithoutTrailingSlashes(baseFolder);
  // Removing trailing slashes turns "/" into an empty base, which is refused here just like an
  // empty manual path.
  if (base.empty() || manualPath.empty()) return std::nullopt;
  for (const char* folder : kManualFolders) {
    // The last folder entry is empty, so the final try is base + "/" + manualPath itself.
    std::string candidate = base + "/" + folder + manualPath;
    if (IsFileOtherThanFolder(candidate)) return candidate;
  }
  return std::nullopt;
}

std::vector<std::string> ManualSearchFolders(const std::string& programFolder) {
  std::vector<std::string> folders;
  std::string folder = WithoutTrailingSlashes(programFolder);
  // For "/opt/suite/bin/" this gives "/opt/suite/bin", "/opt/suite" and "/opt", and it stops
  // earlier once six folders are collected.
  while (!folder.empty() && static_cast<int>(folders.size()) < kManualSearchDepth) {
    folders.push_back(folder);
    const size_t slash = folder.rfind('/');
    // A relative name has no parent to go to; "/x" has only the root.
    if (slash == std::string::npos || slash == 0) break;
    folder = WithoutTrailingSlashes(folder.substr(0, slash));
  }
  return folders;
}

std::optional<std::string> FindLocalManual(const std::string& programFolder,
                                           const std::string& manualPath,
                                           const std::string& installPath) {
  for (const std::string& folder : ManualSearchFolders(programFolder))
    if (auto found = FindManualUnder(folder, manualPath)) return found;
  if (installPath.empty()) return std::nullopt;
  return FindManualUnder(installPath, manualPath);
}

std::optional<std::string> FindLocalManual(const std::string& manualPath) {
  // Reads the install path from the INI files again on every call.
  return FindLocalManual(ProgramFolder(), manualPath, ReadInstallPath());
}

}  // namespace platform
