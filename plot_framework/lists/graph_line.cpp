/*
 * Reads and writes list-file graph lines. ParseGraphLine splits the cleaned line into words and
 * tries the forms from longest to shortest. It uses ReadInts, which writes its targets only when
 * every integer converts. FormatGraphLine always writes the full seven-field form.
 */
#include "plot_framework/lists/graph_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/c_locale.h"
#include "plot_framework/lists/list_line.h"

namespace kor {

namespace {
// A whole word that is a 32-bit integer.
bool WordToInt(const std::string& word, int& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(word.c_str(), &end, 10);
  // Rejects trailing characters ("12x") and values outside int, e.g. "3000000000".
  if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
  out = static_cast<int>(value);
  return true;
}

// Reads count integers from words[first...]; false when any is missing.
bool ReadInts(const std::vector<std::string>& words, size_t first, int* const* targets,
              size_t count) {
  if (words.size() < first + count) return false;
  // Five slots cover the largest count passed; staging the values leaves the targets untouched
  // when a later word fails.
  int values[5];
  for (size_t k = 0; k < count; ++k) {
    if (!WordToInt(words[first + k], values[k])) return false;
  }
  for (size_t k = 0; k < count; ++k) *targets[k] = values[k];
  return true;
}
}  // namespace

std::optional<GraphLine> ParseGraphLine(const std::string& cleanedLine, bool* readWhole) {
  const std::vector<std::string> words = SplitListWords(cleanedLine);
  if (words.empty()) return std::nullopt;
  GraphLine line;
  line.TFileName = words[0];
  GraphNumbers& n = line.numbers;
  int* const withFlag[] = {&line.DrawFlag, &n.Input1, &n.Mod1, &n.Input2, &n.Mod2};
  int* const numbersOnly[] = {&n.Input1, &n.Mod1, &n.Input2, &n.Mod2};
  const auto read = [&](size_t wordsRead) {
    // The form succeeded, but extra words make readWhole false; e.g. 8 words read by the 7-field
    // form.
    if (readWhole) *readWhole = words.size() == wordsRead;
    return line;
  };
  if (words.size() >= 2 && ReadInts(words, 2, withFlag, 5)) {
    line.GraphicsName = words[1];
    return read(7);
  }
  line.DrawFlag = 1;
  // The shorter forms start from the defaults: visible, with all numbers 1.
  n = GraphNumbers{};
  if (words.size() >= 2 && ReadInts(words, 2, numbersOnly, 4)) {
    line.GraphicsName = words[1];
    return read(6);
  }
  n = GraphNumbers{};
  line.GraphicsName = line.TFileName;
  // E.g. "a.s my legend": the two-name forms fail on "legend" and there are too few words for the
  // 5-field form, so read(1) runs and readWhole is false (3 words, 1 read).
  if (ReadInts(words, 1, numbersOnly, 4)) return read(5);
  return read(1);
}

std::string FormatGraphLine(const GraphLine& line) {
  const GraphNumbers& n = line.numbers;
  return ListWord(line.TFileName) + " " + ListWord(line.GraphicsName) +
         platform::FormatC(" %d %d %d %d %d", line.DrawFlag, n.Input1, n.Mod1, n.Input2, n.Mod2);
}

bool IsExpressionName(const std::string& name) {
  return !name.empty() && name.front() == '{' && name.back() == '}';
}

}  // namespace kor
