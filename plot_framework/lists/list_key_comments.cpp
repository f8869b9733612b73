/*
 * Carries the notes of a previous list's key lines over to newly formatted key lines. The notes
 * are first collected by key from the previous lines, and each new line whose key has a non-empty
 * note then gets that note appended after one blank.
 */
#include "plot_framework/lists/list_key_comments.h"

#include <map>

#include "plot_framework/lists/list_line.h"

namespace kor {

std::vector<std::string> WithKeyComments(std::vector<std::string> keys,
                                         const std::vector<std::string>& previous) {
  // A key given twice keeps the note of its first line.
  std::map<std::string, std::string> notes;
  for (const std::string& line : previous) {
    const std::string key = ListLineKey(line);
    if (!key.empty()) notes.emplace(key, InlineComment(line));
  }
  for (std::string& line : keys) {
    const auto found = notes.find(ListLineKey(line));
    if (found != notes.end() && !found->second.empty()) line += " " + found->second;
  }
  return keys;
}

}  // namespace kor
