/*
 * Parses the head of a "#define" line into a name, formal parameters and body, then cuts the body
 * into segments, each an optional parameter index followed by literal text, so that expanding a
 * call only concatenates actual parameters and literals. ParseMacroHead runs first, BuildMacroMask
 * then fills the segments from the parsed body, and ExpandMacroBody reads only those segments.
 */
#include "foundation/preprocessor/macro_definition.h"

#include "foundation/preprocessor/preproc_text.h"

namespace kor {

namespace {

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

size_t SkipBlanks(std::string_view line, size_t i) {
  while (i < line.size() && IsBlankOrTab(line[i])) ++i;
  return i;
}

// Sets the message and returns the code, so each parser failure is a single return statement.
int Fail(std::string& errorText, const char* text, int code) {
  errorText = text;
  return code;
}

}  // namespace

int ParseMacroHead(std::string_view line, MacroDefinition& macro, std::string& errorText) {
  // Starts from an empty definition; a failure may leave the name and parameters read so far.
  macro = MacroDefinition{};
  const size_t n = line.size();
  // Index 8 skips "#define " or "#define\t".
  size_t i = SkipBlanks(line, 8);
  if (i == n) return Fail(errorText, "Missing separator or mac name", -6);
  if (line[i] == '@') return Fail(errorText, "Missing formal parameter's", -9);

  size_t start = i;
  while (i < n && !IsBlankOrTab(line[i]) && line[i] != '@') ++i;
  macro.name = line.substr(start, i - start);
  if (i == n) return Fail(errorText, "Missing separator", -6);

  // Each parameter must be one word followed, after optional blanks, by ';': for "#define F a;
  // b;@a+b" the name is F, the parameters are a and b, and the body is "a+b"; a ';' where a word
  // should start gives -9.
  if (line[i] != '@') {
    i = SkipBlanks(line, i);
    if (i == n) return Fail(errorText, "Missing separator", -6);
    while (line[i] != '@') {
      if (line[i] == ';') return Fail(errorText, "Missing formal parameter's", -9);
      // Checked before adding, so the 58th parameter is accepted and a 59th fails.
      if (macro.formalParameters.size() == kMaxFormalParameters) {
        return Fail(errorText, "Number of formal parameters > BUF_PAR_MAX", -1);
      }
      start = i;
      while (i < n && !IsBlankOrTab(line[i]) && line[i] != ';' && line[i] != '@') ++i;
      std::string_view parameter = line.substr(start, i - start);
      i = SkipBlanks(line, i);
      if (i == n) return Fail(errorText, "Missing separator", -6);
      // "@" without ";" before it, or a second word inside the parameter.
      if (line[i] != ';') return Fail(errorText, "Missing formal parameter's", -9);
      macro.formalParameters.emplace_back(parameter);
      i = SkipBlanks(line, i + 1);
      if (i == n) return Fail(errorText, "Missing separator", -6);
    }
  }
  // The body is everything after '@', blanks included, and may be empty.
  macro.body = line.substr(i + 1);
  return 0;
}

size_t CopyIdentifier(std::string_view text, std::string& target) {
  target.clear();
  if (text.empty()) return 0;
  size_t length = 0;
  while (length < text.size() && IsIdentifierChar(static_cast<unsigned char>(text[length])))
    ++length;
  // A character that starts no identifier is taken alone, so the caller's loop always advances by
  // at least one.
  if (length == 0) length = 1;
  target.assign(text.substr(0, length));
  return length;
}

int BuildMacroMask(MacroDefinition& macro, std::string& errorText) {
  macro.segments.assign(1, MacroSegment{});
  if (macro.formalParameters.empty()) {
    macro.segments.front().text = macro.body;
    return 0;
  }
  std::string_view body = macro.body;
  std::string token;
  size_t i = 0;
  while (i < body.size()) {
    const size_t length = CopyIdentifier(body.substr(i), token);
    int parameter = -1;
    // The loop stops at the first match, so repeated names resolve to the earliest index.
    for (size_t k = 0; k < macro.formalParameters.size(); ++k) {
      if (macro.formalParameters[k] == token) {
        parameter = static_cast<int>(k);
        break;
      }
    }
    if (parameter < 0) {
      macro.segments.back().text += token;
    } else if (i == 0) {
      macro.segments.front().parameter = parameter;
    } else {
      if (macro.segments.size() >= kMaxMacroSegments) {
        errorText = "Maska num";
        return -1;
      }
      macro.segments.push_back(MacroSegment{parameter, {}});
    }
    i += length;
  }
  return 0;
}

std::string ExpandMacroBody(const MacroDefinition& macro,
                            const std::vector<std::string>& actualParameters) {
  std::string result;
  for (const MacroSegment& segment : macro.segments) {
    // actualParameters needs an entry for every parameter index the segments hold.
    if (segment.parameter >= 0) result += actualParameters[static_cast<size_t>(segment.parameter)];
    result += segment.text;
  }
  return result;
}

}  // namespace kor
