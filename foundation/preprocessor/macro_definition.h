#pragma once
// One "#define" line taken apart: the head grammar (name, formal
// parameters, "@", body) and the body cut into literal pieces between
// parameter occurrences, ready for expansion.
//
//   #define NAME@body
//   #define NAME p1; p2;@body      (at most kMaxFormalParameters)

#include <string>
#include <string_view>
#include <vector>

namespace kor {

inline constexpr size_t kMaxFormalParameters = 58;
inline constexpr size_t kMaxMacroSegments = 799999;

// A parameter occurrence (index into the formal parameters, -1 for none)
// followed by literal body text.
struct MacroSegment {
  int parameter = -1;
  std::string text;
};

struct MacroDefinition {
  std::string name;
  std::vector<std::string> formalParameters;
  std::string body;
  std::vector<MacroSegment> segments;  // filled by BuildMacroMask
};

// Parses a logical line that starts with "#define " or "#define\t". Returns
// 0, or a negative code with errorText set ("Missing formal parameter's"
// -9, "Missing separator" -6, "Missing separator or mac name" -6, "Number
// of formal parameters > BUF_PAR_MAX" -1).
int ParseMacroHead(std::string_view line, MacroDefinition& macro, std::string& errorText);

// Cuts the body into segments at every token (CopyIdentifier rule) equal
// to a formal parameter name (the first one when names repeat). Returns 0,
// or -1 with errorText "Maska num" when there would be too many segments.
int BuildMacroMask(MacroDefinition& macro, std::string& errorText);

// Copies the maximal identifier run at the start of text into target, or
// its first character alone; returns the length taken (0 for empty text).
size_t CopyIdentifier(std::string_view text, std::string& target);

// The replacement of one call: segments with the actual parameters put in.
std::string ExpandMacroBody(const MacroDefinition& macro,
                            const std::vector<std::string>& actualParameters);

}  // namespace kor
