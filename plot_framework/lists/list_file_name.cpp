/*
 * Derives a list path from a data path by swapping its extension, and checks a path's extension
 * without regard to case.
 */
#include "plot_framework/lists/list_file_name.h"

#include <strings.h>
#include <sys/stat.h>

namespace kor {

namespace {
std::string WithExtension(const std::string& path, const std::string& extension) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  // The dot must follow the last '/': for "dir.v2/data" the extension is appended, not put in
  // place of ".v2/data".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? path.substr(0, dot) : path) + "." + extension;
}
}  // namespace

std::string MakeListFileName(const std::string& dataPath, const std::string& listExtension,
                             const std::string& spareExtension) {
  const std::string list = WithExtension(dataPath, listExtension);
  struct stat info {};
  // lstat also finds a link whose target is missing, so such a name counts as taken.
  if (lstat(list.c_str(), &info) == 0) return WithExtension(dataPath, spareExtension);
  return list;
}

bool HasExtension(const std::string& path, const std::string& extension) {
  // At least one character must come before the dot: "a.txt" with "txt" passes, since 5 >= 3 + 2.
  if (path.size() < extension.size() + 2) return false;
  const size_t dot = path.size() - extension.size() - 1;
  return path[dot] == '.' && strcasecmp(path.c_str() + dot + 1, extension.c_str()) == 0;
}

}  // namespace kor
