#pragma once
// Names read from task files, list documents and result files may come from
// Windows: '\' separates folders there. Here '/' does, and a name is
// absolute when it begins with '/'.

#include <string>
#include <string_view>

namespace platform {

// The name with every '\' turned into '/'.
std::string ForwardSlashes(std::string name);

bool IsAbsolutePath(std::string_view name);

// name when it is absolute or folder is empty, else folder + "/" + name.
std::string ResolveInFolder(const std::string& folder, const std::string& name);

// The running program's file (/proc/self/exe); empty when unreadable.
std::string ExecutablePath();
// The folder of that file, without a trailing '/'; empty when unreadable.
std::string ProgramFolder();

}  // namespace platform
