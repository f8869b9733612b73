/*
 * Checks every "#define" line before any macro is expanded and reports the first problem through
 * the run's message. FindNextDefine locates a directive by matching eight characters after each
 * cell. CheckDefineLines first limits the task folder's length, then requires each "#define " line
 * to close with a line-end cell within the line limit. BuildMacroTable parses each head through
 * CheckDefineLine and looks for names defined more than once. Both checkers move the text's cursor
 * and leave it where their walk ended.
 */
#include "foundation/preprocessor/macro_table.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/preprocessor/macro_definition.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

constexpr const char* kDefineLineTooLong =
    "#define: the line is longer than 500000 characters or the text ends inside it (a '\\\\' at "
    "the end of the "
    "file?)";

// A macro name with its definition number (0, 1, 2 ... in text order).
using MacroName = std::pair<std::string, int>;

// Equal names fall back to the definition number, so after sorting each group of equal names
// starts with its earliest definition.
bool CompareMacroNames(const MacroName& a, const MacroName& b) {
  if (a.first != b.first) return a.first < b.first;  // byte order
  return a.second < b.second;
}

void ReportRedefinedMacro(PreprocRun& run, const std::string& name) {
  run.SetPreprocMessage(
      platform::FormatC("Redefined %.200s%s", name.c_str(), name.size() > 200 ? "..." : ""));
}

// Reads and parses the "#define" line after position. 0, or -1 with
// errorText set for the caller to report.
int CheckDefineLine(PreprocText& text, int32_t position, std::string& name,
                    std::string& errorText) {
  std::string line;
  text.set_cursor(position);
  if (text.PreprocReadLine(line, kPreprocLineMax) != 0) {
    errorText = kDefineLineTooLong;
    return -1;
  }
  // line.find gives npos when there is no line feed, and shown is then the first 159 characters.
  // The head itself is parsed with its line feed still in place.
  std::string shown = line.substr(0, std::min(line.find('\n'), size_t{159}));
  MacroDefinition macro;
  std::string headError;
  if (ParseMacroHead(line, macro, headError) != 0) {
    errorText = headError + " in: " + shown;
    return -1;
  }
  name = std::move(macro.name);
  return 0;
}

}  // namespace

int32_t FindNextDefine(PreprocText& text, int32_t from) {
  // The walk stops on the last cell because no character follows it to match. Starting at from
  // checks the characters after from itself.
  for (int32_t cell = from; cell != -1 && text.Next(cell) != -1; cell = text.Next(cell)) {
    text.set_cursor(cell);
    // Both patterns share their first seven characters, so only the eighth may be either a blank
    // or a tab.
    if (text.PreprocMatchEither(8, "#define ", "#define\t") == 0) return cell;
  }
  return -1;
}

int CheckDefineLines(PreprocRun& run, size_t tempNameLength) {
  // The 1 counts the separator between folder and name. Example: with a 15-character temporary
  // name, a 495-character folder gives 511 and passes, and the message reports at most 510 - 15 =
  // 495.
  if (tempNameLength + run.folder.size() + 1 >= 512) {
    run.SetPreprocMessage(platform::FormatC(
        "the task folder name is too long (%u characters, at most %u): %.200s...",
        static_cast<unsigned>(run.folder.size()),
        static_cast<unsigned>(510 - std::min<size_t>(tempNameLength, 510)), run.folder.c_str()));
    return -11;
  }
  PreprocText& text = run.text;
  std::string line;
  int32_t cell = 0;
  while (text.Next(cell) != -1) {
    text.set_cursor(cell);
    // Only a blank after "#define" is looked for here. A "#define\t" line is read and measured by
    // CheckDefineLine in BuildMacroTable.
    if (text.PreprocMatch(8, "#define ") != 0) {
      cell = text.Next(cell);
      continue;
    }
    if (text.PreprocReadLine(line, kPreprocLineMax) != 0) {
      run.SetPreprocMessage(kDefineLineTooLong);
      return -1;
    }
    // On success the cursor is on the line-end cell, so the walk skips the whole line instead of
    // matching inside it.
    cell = text.cursor();  // the walk goes on from the line end
  }
  return 0;
}

int BuildMacroTable(PreprocRun& run) {
  PreprocText& text = run.text;
  std::vector<MacroName> names;
  std::string name;
  std::string errorText;
  for (int32_t position = FindNextDefine(text, 0); position != -1;
       position = FindNextDefine(text, text.Next(position))) {
    if (CheckDefineLine(text, position, name, errorText) != 0) {
      // On a bad head, a redefinition of the first name seen so far is reported instead. Only
      // names.front() is compared with the names after it.
      if (names.size() >= 2) {
        for (size_t k = 1; k < names.size(); ++k) {
          if (names[k].first == names.front().first) {
            ReportRedefinedMacro(run, names.front().first);
            return -10;
          }
        }
      }
      run.SetPreprocMessage(errorText);
      return -1;
    }
    // The number is the position in text order: 0 for the first definition found.
    names.emplace_back(name, static_cast<int>(names.size()));
  }
  if (names.size() < 2) return 0;

  std::sort(names.begin(), names.end(), CompareMacroNames);
  // Of the names defined more than once, the one defined first in the text.
  const MacroName* first = nullptr;
  // Example: definitions B, A, A, B numbered 0 to 3 sort to A1 A2 B0 B3. The pair A1/A2 sets first
  // to A1, then B0/B3 replaces it since 0 < 1, so B, defined first in the text, is reported.
  for (size_t k = 1; k < names.size(); ++k) {
    if (names[k].first == names[k - 1].first && (!first || names[k - 1].second < first->second)) {
      first = &names[k - 1];
    }
  }
  if (first) {
    ReportRedefinedMacro(run, first->first);
    return -10;
  }
  return 0;
}

}  // namespace kor
