/*
 * Cuts section text into ';'-separated fields and prepares each field for the expression
 * evaluator. A reader calls NextSectionField again and again with the same pos to walk one line,
 * then passes each field through RemoveFieldBlanks and EvaluateFieldText. CutLineEnd trims a raw
 * line before any of this.
 */
#include "foundation/sections/section_fields.h"

#include "foundation/expression/expression_evaluator.h"

namespace kor {

bool NextSectionField(std::string_view text, size_t& pos, std::string& field) {
  int parentheses = 0;
  int squares = 0;
  int braces = 0;
  // The limit is counted from pos, so each field gets its own 30000-character window.
  const size_t limit = pos + kMaxSectionField;
  for (size_t i = pos; i < text.size() && i < limit; ++i) {
    switch (text[i]) {
      case '(':
        ++parentheses;
        break;
      case ')':
        --parentheses;
        break;
      case '[':
        ++squares;
        break;
      case ']':
        --squares;
        break;
      case '{':
        ++braces;
        break;
      case '}':
        --braces;
        break;
      case ';':
        // A ';' inside brackets stays in the field: "max(1;2);3;" yields "max(1;2)". The depths
        // can go negative: after "a);" no later ';' can end the field.
        if (parentheses == 0 && squares == 0 && braces == 0) {
          // The field keeps its raw text, blanks included; callers strip them afterwards.
          field.assign(text.substr(pos, i - pos));
          pos = i + 1;
          return true;
        }
        break;
      default:
        break;
    }
  }
  return false;
}

std::string RemoveFieldBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') out.push_back(c);
  }
  return out;
}

std::string_view CutLineEnd(std::string_view text) {
  size_t end = text.find_first_of("\r\n");
  return end == std::string_view::npos ? text : text.substr(0, end);
}

int EvaluateFieldText(std::string_view text, double& value) {
  // The evaluator writes into its text: it gets a private, terminated copy.
  std::string copy(text);
  // The value is zeroed before evaluation.
  value = 0.0;
  return EvaluateExpression(copy.data(), &value);
}

}  // namespace kor
