#pragma once
// The name of the list made for a data file that is opened as a document.

#include <string>

namespace kor {

// The data path with its extension (a '.' after the last '/') replaced by
// listExtension, or listExtension appended; spareExtension instead when
// that file exists already.
std::string MakeListFileName(const std::string& dataPath, const std::string& listExtension,
                             const std::string& spareExtension);

// True when path ends in '.' and extension, compared without regard to case.
bool HasExtension(const std::string& path, const std::string& extension);

}  // namespace kor
