/*
 * Merges a list about to be saved with the lines of its previous version that the program does not
 * write, such as user comments and foreign keys. LineNamer names each line of both versions: the
 * signature, a program comment, the file-name line, a key the new text writes, or the k-th graph
 * line. Every other non-blank line of the old version is an extra line, grouped under the name of
 * the last named line before it. The new text is then walked in order, and each group goes right
 * after the first new line of the same name. Groups whose anchor is gone go after the last
 * parameter line, or at the end when they followed a graph.
 */
#include "plot_framework/lists/list_extra_lines.h"

#include <algorithm>
#include <map>
#include <set>

#include "plot_framework/lists/list_file_text.h"
#include "plot_framework/lists/list_line.h"

namespace kor {

namespace {

// An empty name marks an extra line; kBlank lines neither anchor extras nor are kept.
constexpr const char* kExtra = "";
constexpr const char* kBlank = "blank";

std::string FirstWord(const std::string& line) {
  return line.substr(0, line.find_first_of(" \t\r\n"));
}

// What a line is, as a key that the same line of another version of the
// list has too: "" for a line the program does not write.
class LineNamer {
 public:
  LineNamer(const ListLineKinds& kinds, const std::set<std::string>& keys)
      : kinds_(kinds), keys_(keys) {}

  // Must see every line of a version in order, because a graph line's name counts the graph lines
  // this namer saw before it.
  std::string Name(size_t index, const std::string& line) {
    // With a note or any text behind it.
    if (index == 0 && IsSignatureLine(line, kinds_.signature)) return "signature";
    std::string cleaned = line;
    CleanListLine(cleaned);
    if (cleaned.empty()) {
      const size_t start = line.find_first_not_of(" \t\r\n");
      // A line that cleans to nothing and does not begin with '!' counts as blank.
      if (start == std::string::npos || line[start] != '!') return kBlank;
      const std::string comment = line.substr(start);
      // Trailing whitespace is cut, so a program comment with spaces behind it still matches.
      const std::string bare = comment.substr(0, comment.find_last_not_of(" \t\r\n") + 1);
      if (std::find(kinds_.ownComments.begin(), kinds_.ownComments.end(), bare) !=
          kinds_.ownComments.end())
        return "comment " + bare;
      if (!kinds_.fileNamePrefix.empty() && bare.rfind(kinds_.fileNamePrefix, 0) == 0)
        return "file name";
      return kExtra;
    }
    if (cleaned[0] == '#') {
      const std::string key = FirstWord(cleaned);
      // Only keys the new text writes anchor lines; an old key that it drops becomes an extra line
      // and is kept.
      return keys_.count(key) ? "key " + key : kExtra;
    }
    // Example: the third line that is neither key nor comment is named "graph 2".
    return "graph " + std::to_string(graphs_++);
  }

 private:
  const ListLineKinds& kinds_;
  const std::set<std::string>& keys_;
  int graphs_ = 0;
};

}  // namespace

std::vector<std::string> KeepExtraLines(const std::vector<std::string>& previous,
                                        const std::vector<std::string>& written,
                                        const ListLineKinds& kinds) {
  std::set<std::string> keys;
  for (const std::string& line : written) {
    std::string cleaned = line;
    CleanListLine(cleaned);
    if (!cleaned.empty() && cleaned[0] == '#') keys.insert(FirstWord(cleaned));
  }
  // The extra lines of previous under the name of the line before them.
  std::map<std::string, std::vector<std::string>> after;
  std::vector<std::string> order;
  LineNamer previousNames(kinds, keys);
  // Extras before any named line hang on the signature.
  std::string anchor = "signature";
  for (size_t i = 0; i < previous.size(); ++i) {
    const std::string name = previousNames.Name(i, previous[i]);
    if (name == kBlank) continue;
    if (name != kExtra) {
      anchor = name;
      continue;
    }
    // order keeps each anchor's first appearance, so orphaned groups keep their old order.
    if (!after.count(anchor)) order.push_back(anchor);
    after[anchor].push_back(previous[i]);
  }
  if (after.empty()) return written;

  std::vector<std::string> merged;
  LineNamer writtenNames(kinds, keys);
  // Index in merged just past the last key, signature or parameter heading, with the extras
  // inserted so far counted in.
  size_t lastParameter = 0;
  std::set<std::string> placed;
  for (size_t i = 0; i < written.size(); ++i) {
    merged.push_back(written[i]);
    const std::string name = writtenNames.Name(i, written[i]);
    // placed stops a name that occurs twice in written from taking its group twice.
    if (auto found = after.find(name); found != after.end() && !placed.count(name)) {
      merged.insert(merged.end(), found->second.begin(), found->second.end());
      placed.insert(name);
    }
    if (name.rfind("key ", 0) == 0 || name == "signature" || name == "comment !Graphics parameters")
      lastParameter = merged.size();
  }
  // Lines whose predecessor is gone: after the parameters, or at the end
  // when they followed a graph.
  std::vector<std::string> orphansHead, orphansTail;
  for (const std::string& name : order) {
    if (placed.count(name)) continue;
    std::vector<std::string>& target = name.rfind("graph ", 0) == 0 ? orphansTail : orphansHead;
    target.insert(target.end(), after[name].begin(), after[name].end());
  }
  // With no parameter line lastParameter stays 0, so orphaned head lines go to the very front.
  merged.insert(merged.begin() + static_cast<std::ptrdiff_t>(lastParameter), orphansHead.begin(),
                orphansHead.end());
  merged.insert(merged.end(), orphansTail.begin(), orphansTail.end());
  return merged;
}

}  // namespace kor
