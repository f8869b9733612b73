/*
 * Resolves data-file names written in a list against the list's folder, and rewrites them when the
 * list moves. Names keep their own separators and are converted with ForwardSlashes only when
 * used. ResolveDataName joins a relative name to ListFolder. RebaseDataName joins it to the
 * previous folder instead and hands the full path to MakeRelativePath for the new folder.
 */
#include "plot_framework/lists/list_paths.h"

#include <vector>

#include "platform/paths.h"

namespace kor {

namespace {
// The components of a path: each up to and including a '/'; the final name
// is not one.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t k = 0; k < path.size(); ++k) {
    if (path[k] == '/') {
      // Example: "/a/b/c.dat" gives "/", "a/" and "b/"; "c.dat" is left out.
      parts.push_back(path.substr(start, k + 1 - start));
      start = k + 1;
    }
  }
  return parts;
}

std::string Repeat(const std::string& text, size_t times) {
  std::string out;
  for (size_t k = 0; k < times; ++k) out += text;
  return out;
}
}  // namespace

std::string ListFolder(const std::string& listPath) {
  const size_t slash = listPath.rfind('/');
  return slash == std::string::npos ? std::string() : listPath.substr(0, slash);
}

bool IsAbsoluteDataName(const std::string& name) {
  return name.find(':') != std::string::npos ||
         platform::IsAbsolutePath(platform::ForwardSlashes(name));
}

ResolvedDataName ResolveDataName(const std::string& listPath, const std::string& name) {
  ResolvedDataName result;
  const std::string converted = platform::ForwardSlashes(name);
  // A ':' makes a name absolute even when the converted path is not, and such a name is marked
  // unusable.
  if (IsAbsoluteDataName(name)) {
    result.path = converted;
    result.usable = platform::IsAbsolutePath(converted);
  } else {
    result.path = ListFolder(listPath) + "/" + converted;
  }
  result.tooLong = result.path.size() > kMaxDataPathLength;
  return result;
}

std::string MakeRelativePath(const std::string& listPath, const std::string& dataPath) {
  const std::string list = platform::ForwardSlashes(listPath);
  const std::string data = platform::ForwardSlashes(dataPath);
  const std::vector<std::string> listParts = Components(list);
  const std::vector<std::string> dataParts = Components(data);
  const size_t common = std::min(listParts.size(), dataParts.size());
  size_t k = 0;
  while (k < common && listParts[k] == dataParts[k]) ++k;
  // With no shared component, not even a leading "/", the data path is returned exactly as given,
  // without slash conversion.
  if (k == 0) return dataPath;
  size_t restStart = 0;
  for (size_t p = 0; p < k; ++p) restStart += dataParts[p].size();
  // Example: list "/a/b/l.lst" and data "/a/c/d.dat" share "/" and "a/", so k is 2. The list's
  // third part "b/" adds one "../", giving "../c/d.dat".
  return Repeat("../", listParts.size() - k) + data.substr(restStart);
}

std::string RebaseDataName(const std::string& name, const std::string& previousPath,
                           const std::string& newPath) {
  const std::string previous = platform::ForwardSlashes(previousPath);
  const size_t slash = previous.rfind('/');
  // A name beginning with '{' is an expression and is not rebased.
  if (name.empty() || name.front() == '{' || slash == std::string::npos) return name;
  std::string full = name;
  if (!IsAbsoluteDataName(name)) {
    full = previous.substr(0, slash + 1) + platform::ForwardSlashes(name);
    if (full.size() >= 10000) return name;
  }
  std::string rebased = MakeRelativePath(newPath, full);
  if (rebased.size() > 9999) rebased.resize(9999);
  return rebased;
}

}  // namespace kor
