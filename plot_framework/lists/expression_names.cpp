/*
 * Copies text and passes each outermost bracketed name through change, so nested brackets stay
 * part of the name; e.g. "{[a[1].s]-[b]}" calls change("a[1].s") and change("b"). A stray ']' or
 * an unclosed '[' returns the text unchanged.
 */
#include "plot_framework/lists/expression_names.h"

namespace kor {

std::string MapBracketedNames(const std::string& text,
                              const std::function<std::string(const std::string&)>& change) {
  std::string out;
  size_t nameStart = 0;
  int depth = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '[') {
      if (depth == 0) {
        out.push_back(c);
        nameStart = k + 1;
      }
      ++depth;
    } else if (c == ']') {
      if (depth == 0) return text;
      if (--depth == 0) {
        out += change(text.substr(nameStart, k - nameStart));
        out.push_back(c);
      }
    } else if (depth == 0) {
      out.push_back(c);
    }
  }
  return depth == 0 ? out : text;
}

}  // namespace kor
