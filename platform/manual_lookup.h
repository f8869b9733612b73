#pragma once
// Where a program's user manual (a local HTML file) lies: next to the program
// and in its parent folders, then under the suite's installation folder.
// Manual paths are relative and '/'-separated ("kernels/solvix_ar_x.html").

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The sub-folders tried under each base folder, in this order.
inline constexpr const char* kManualFolders[] = {
    "docs/user-manual/", "docs/user-manual/sphinx/_build/html/", "docs/", ""};
// How many folders, the program's own and its parents, are searched.
inline constexpr int kManualSearchDepth = 6;

// The file under one base folder (trailing '/' ignored): the first of the
// manual folders that holds manualPath as something other than a folder.
// nullopt when none does, or when the base is empty or the root.
std::optional<std::string> FindManualUnder(const std::string& baseFolder,
                                           const std::string& manualPath);

// The program's folder and its parents, up to kManualSearchDepth of them;
// "/" itself is never among them.
std::vector<std::string> ManualSearchFolders(const std::string& programFolder);

// The manual under ManualSearchFolders(programFolder); when none holds it,
// under installPath (empty: not tried).
std::optional<std::string> FindLocalManual(const std::string& programFolder,
                                           const std::string& manualPath,
                                           const std::string& installPath);
// The same for this program's folder and the stored "InstallPath".
std::optional<std::string> FindLocalManual(const std::string& manualPath);

}  // namespace platform
