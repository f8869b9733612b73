#pragma once
// Lines of a list that the program does not write itself (the user's
// comments, keys of other versions or tools) survive a save: each goes back
// after the line it followed, found by what that line is (the signature, a
// heading, a key, the k-th graph line).

#include <string>
#include <vector>

namespace kor {

struct ListLineKinds {
  std::string signature;
  // Comment lines the program writes (and drops when it rewrites a list).
  std::vector<std::string> ownComments;
  // The start of the program's "!file name : <list>" line.
  std::string fileNamePrefix;
};

// written with the lines of previous that it does not hold put back, each
// after the line of written that stands where its predecessor stood; a
// predecessor that written lacks puts it after the last parameter line, a
// graph line beyond written's graphs at the end. Blank lines are not kept.
// Without such lines the result is written itself.
std::vector<std::string> KeepExtraLines(const std::vector<std::string>& previous,
                                        const std::vector<std::string>& written,
                                        const ListLineKinds& kinds);

}  // namespace kor
