/*
 * Cleans list lines, finds their key and note, and splits them into words. Square-bracket depth
 * and double quotes are tracked so that blanks and '!' inside them stay literal. CleanListLine and
 * InlineComment both find the note with CommentStart, so the note one cuts off is the one the
 * other returns. ListLineKey cleans a line before taking its first word. ListWord, ListWordKeeps
 * and UnlistableNameError cover the way back: writing a file name as one word.
 */
#include "plot_framework/lists/list_line.h"

#include <algorithm>

#include "platform/c_locale.h"

namespace kor {

namespace {
bool IsBlankChar(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

namespace {
// Where the comment of a line begins (its '!'), outside brackets and quotes
// and after a blank; npos without one. first is the line's first character
// that is no blank.
size_t CommentStart(const std::string& line, size_t first) {
  int depth = 0;
  bool quoted = false;
  for (size_t k = first; k < line.size(); ++k) {
    const char c = line[k];
    // A '!' glued to a word, as in "a!b", is text. A '!' at the line's first character is handled
    // by the callers before this runs.
    if (depth == 0 && !quoted && c == '!' && k > 0 && IsBlankChar(line[k - 1])) return k;
    if (c == '[' && !quoted) ++depth;
    if (c == ']' && !quoted && depth > 0) --depth;
    // A quote counts only outside brackets, and a bracket counts only outside quotes.
    if (c == '"' && depth == 0) quoted = !quoted;
  }
  return std::string::npos;
}

size_t FirstNonBlank(const std::string& line) {
  size_t k = 0;
  while (k < line.size() && IsBlankChar(line[k])) ++k;
  return k;
}
}  // namespace

void CleanListLine(std::string& line) {
  const size_t first = FirstNonBlank(line);
  if (first < line.size() && line[first] == '!') {
    line.clear();
    return;
  }
  // min turns npos into the line's end, so a line without a note is kept whole.
  const size_t end = std::min(CommentStart(line, first), line.size());
  std::string out;
  out.reserve(end - first);
  int depth = 0;
  bool quoted = false;
  for (size_t k = first; k < end; ++k) {
    // Tabs, CR and LF become blanks before the run check, so a tab that follows a blank is merged
    // into it.
    const char c = IsBlankChar(line[k]) ? ' ' : line[k];
    // literal is taken before this character updates depth or quotes, so an opening '[' or '"' is
    // judged as outside.
    const bool literal = depth > 0 || quoted;
    if (!literal && c == ' ' && !out.empty() && out.back() == ' ') continue;
    if (c == '[' && !quoted) ++depth;
    if (c == ']' && !quoted && depth > 0) --depth;
    if (c == '"' && depth == 0) quoted = !quoted;
    out.push_back(c);
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  line = std::move(out);
}

std::string ListLineKey(std::string line) {
  CleanListLine(line);
  // Example: "  #Xmax   10 ! n" cleans to "#Xmax 10", which gives the key "#Xmax".
  if (line.empty() || line[0] != '#') return {};
  return line.substr(0, line.find(' '));
}

std::string InlineComment(const std::string& line) {
  const size_t first = FirstNonBlank(line);
  if (first >= line.size() || line[first] == '!') return {};
  const size_t start = CommentStart(line, first);
  if (start == std::string::npos) return {};
  size_t end = line.size();
  while (end > start && IsBlankChar(line[end - 1])) --end;
  // The note starts with its '!' and keeps its inner blanks: "#nYType 2 ! as agreed  " gives "! as
  // agreed".
  return line.substr(start, end - start);
}

std::vector<std::string> SplitListWords(const std::string& line) {
  std::vector<std::string> words;
  size_t k = 0;
  while (k < line.size()) {
    if (line[k] == ' ') {
      ++k;
      continue;
    }
    if (line[k] == '"') {
      const size_t end = line.find('"', k + 1);
      const size_t stop = end == std::string::npos ? line.size() : end;
      words.push_back(line.substr(k + 1, stop - k - 1));
      // An unclosed quote runs the word to the line's end; otherwise the closing quote is skipped.
      k = stop == line.size() ? stop : stop + 1;
      continue;
    }
    const size_t end = std::min(line.find(' ', k), line.size());
    words.push_back(line.substr(k, end - k));
    k = end;
  }
  return words;
}

bool ListWordKeeps(const std::string& name) {
  // A quote would be dropped by ListWord, and tabs and line ends would be removed, so such a name
  // cannot be read back unchanged.
  return name.find_first_of("\"\t\r\n") == std::string::npos;
}

std::string UnlistableNameError(const std::string& name) {
  std::string shown = name;
  for (char& c : shown)
    if (c == '\r' || c == '\n' || c == '\t') c = '?';
  return platform::FormatC(
      "the file name %s holds a quote, a tab or a line end, which a list cannot hold; "
      "rename the file",
      shown.c_str());
}

std::string ListWord(std::string name) {
  std::erase_if(name, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
  // A word beginning with '#' or '!' would read as a key or a comment.
  const bool needsQuotes = name.empty() || name.find(' ') != std::string::npos ||
                           name.front() == '"' || name.front() == '#' || name.front() == '!';
  if (!needsQuotes) return name;
  // Quotes are removed only when the name is quoted; a name such as a"b with no blank is returned
  // as it is.
  std::erase(name, '"');
  return "\"" + name + "\"";
}

}  // namespace kor
