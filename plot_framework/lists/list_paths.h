#pragma once
// Data-file names in a list: kept as written (a list made on Windows keeps
// its '\' names) and converted when used. A name is relative to the list's
// folder unless it is absolute: a leading '/' (after '\' became '/', so "\\"
// and "//" are absolute too) or a ':' anywhere. A ':' name that does not begin
// with '/' (a drive letter such as "C:\d\a.dat") names no file here.

#include <string>

namespace kor {

// Longest path a data file may have; longer ones name no graph.
constexpr size_t kMaxDataPathLength = 9983;

struct ResolvedDataName {
  std::string path;    // the file to read
  bool usable = true;  // false: a foreign absolute name
  bool tooLong = false;
};

// The folder of a list path (up to its last '/'); empty when it has none.
std::string ListFolder(const std::string& listPath);

ResolvedDataName ResolveDataName(const std::string& listPath, const std::string& name);

bool IsAbsoluteDataName(const std::string& name);

// dataPath relative to the folder of listPath, compared component by
// component (a component runs up to and including a '/'), case-sensitively:
// "../" once for every folder of the list that the data path does not share.
// A path whose first component already differs is returned as written.
std::string MakeRelativePath(const std::string& listPath, const std::string& dataPath);

// A list moved from previousPath to newPath: a relative name is joined to the
// previous folder, an absolute one taken as it is, and either is made
// relative to the new folder. Expressions, empty names, a previous path
// without a folder and joined names of 10000 characters or more stay as they
// are.
std::string RebaseDataName(const std::string& name, const std::string& previousPath,
                           const std::string& newPath);

}  // namespace kor
