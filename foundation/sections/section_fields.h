#pragma once
// The field rule shared by the "#PARM", "#TOPOLOGY" and "#LINK_LIST" readers,
// and small text helpers around it.

#include <cstddef>
#include <string>
#include <string_view>

namespace kor {

// A field longer than this is not looked at further: the rule reports a
// missing separator instead.
constexpr size_t kMaxSectionField = 30000;

// Takes the field that starts at pos: the text before the first ';' at which
// the depths of "()", "[]" and "{}" (three separate counters) are all zero.
// On success field receives it and pos moves past the ';'. Returns false, with
// pos and field unchanged, when the text ends or kMaxSectionField characters
// pass without such a ';'.
bool NextSectionField(std::string_view text, size_t& pos, std::string& field);

// The text without blanks, TABs and line feeds (carriage returns stay).
std::string RemoveFieldBlanks(std::string_view text);

// The text up to its first CR or LF.
std::string_view CutLineEnd(std::string_view text);

// Evaluates a private copy of text with the current evaluation context.
// Returns 0 or the evaluator's negative code (value is then 0).
int EvaluateFieldText(std::string_view text, double& value);

// True when text begins with prefix (all of prefix's characters).
inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace kor
