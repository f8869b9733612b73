/*
 * Removes each "#define" line and rewrites the calls of its macro in the text below it, all in the
 * run's shared cell chain. ExpandMacros records the cell before every definition and then handles
 * them from the last upward. ExpandOneMacro reads, parses and deletes one definition line.
 * ExpandMacroCalls then scans identifiers, reads actual parameters and splices in the body that
 * ExpandMacroBody builds. Every step moves the store's single cursor, so each function sets the
 * cursor before it reads.
 */
#include "foundation/preprocessor/macro_expander.h"

#include <string>
#include <vector>

#include "foundation/preprocessor/macro_definition.h"
#include "foundation/preprocessor/macro_table.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

// The name is cut to 200 characters by %.200s, so a huge name cannot make a huge message.
void SetMacroMessage(PreprocRun& run, const char* text, const std::string& macroName) {
  run.SetPreprocMessage(platform::FormatC("%s (macro %.200s)", text, macroName.c_str()));
}

// Replaces every call of macro in the text after position.
int ExpandMacroCalls(PreprocRun& run, int32_t position, const MacroDefinition& macro) {
  PreprocText& text = run.text;
  text.set_cursor(position);
  std::string word;
  std::string parameter;
  std::vector<std::string> actuals;
  for (;;) {
    // before is the cell ahead of the word about to be read, and a call is later deleted from
    // there.
    const int32_t before = text.cursor();
    size_t passed = 0;
    if (text.PreprocReadIdentifier(word, passed) != 0) return 0;
    // PreprocReadIdentifier left the cursor on the character that ended the word, so the next read
    // starts after it.
    if (word != macro.name) continue;

    size_t callLength = word.size();
    // Example with one formal parameter: in "v = M(10;\n" the name and "(" give passed 2 and the
    // parameter "10;" gives read 3. The 5 cells "M(10;" are replaced and the line feed stays.
    if (!macro.formalParameters.empty()) {
      callLength = passed;  // the name and the character passed over
      actuals.clear();
      for (size_t k = 0; k < macro.formalParameters.size(); ++k) {
        size_t read = 0;
        switch (text.PreprocReadActualParam(parameter, read)) {
          case PreprocText::ParamResult::kOk:
            break;
          case PreprocText::ParamResult::kLineEndInside:
            SetMacroMessage(run, "Fact parameter's", macro.name);
            return -5;
          case PreprocText::ParamResult::kChainEnd:
            SetMacroMessage(run, "Small buffer", macro.name);
            return -1;
          case PreprocText::ParamResult::kStartsWithLineFeed:
            SetMacroMessage(run, "Fact parameters: a parameter or ';' is missing", macro.name);
            return -5;
        }
        callLength += read;
        actuals.push_back(parameter);
      }
    }
    text.set_cursor(before);
    text.PreprocDelete(callLength);
    if (text.PreprocInsert(ExpandMacroBody(macro, actuals)) != 0) {
      SetMacroMessage(run, "Small buffer", macro.name);
      return -2;
    }
    // On the first inserted cell (or, for an empty replacement, on the
    // character after the call): the search goes on after it.
    const int32_t first = text.Next(before);
    // This is -1 only when the call was the last text of the chain and the body was empty, so
    // nothing follows before.
    if (first == -1) return 0;
    text.set_cursor(first);
  }
}

int ExpandOneMacro(PreprocRun& run, int32_t position) {
  PreprocText& text = run.text;
  std::string line;
  text.set_cursor(position);
  if (text.PreprocReadLine(line, kPreprocLineMax) != 0) return -1;
  const size_t lineLength = line.size();
  // The line feed is dropped only for the parser. lineLength was taken before, so it still counts
  // the feed and the feed is deleted with the line.
  if (!line.empty() && line.back() == '\n') line.pop_back();
  MacroDefinition macro;
  std::string errorText;
  // errorText of a failed head is not reported here; BuildMacroTable has already parsed every head
  // before this pass runs.
  if (int code = ParseMacroHead(line, macro, errorText); code < 0) return code;
  if (BuildMacroMask(macro, errorText) < 0) {
    run.SetPreprocMessage(errorText);
    return -9;
  }
  // The line-end cell stays, so the definition leaves no empty line behind.
  text.set_cursor(position);
  text.PreprocDelete(lineLength);
  return ExpandMacroCalls(run, position, macro);
}

}  // namespace

int ExpandMacros(PreprocRun& run) {
  // Positions are cell numbers. They stay valid because each expansion changes only cells after
  // its own definition, and cells are relinked, never moved.
  std::vector<int32_t> positions;
  for (int32_t position = FindNextDefine(run.text, 0); position != -1;
       position = FindNextDefine(run.text, run.text.Next(position))) {
    positions.push_back(position);
  }
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    if (int code = ExpandOneMacro(run, *it); code < 0) return code;
  }
  return 0;
}

}  // namespace kor
