#include "smatrix_viewer/readers/element_override.h"

#include <optional>
#include <string_view>

#include "smatrix_viewer/readers/c_number_scan.h"

namespace kor {

namespace {

// "%d;%d;%d;%d;" on text: each number may have blanks before it, each ';'
// must follow its number at once; the last ';' may be missing.
std::optional<SMatrixElement> ReadFourNumbers(std::string_view text) {
  int numbers[4];
  size_t at = 0;
  for (int k = 0; k < 4; ++k) {
    if (k > 0) {
      if (at >= text.size() || text[at] != ';') return std::nullopt;
      ++at;
    }
    size_t consumed = 0;
    const std::optional<int> number = ReadIntC(text.substr(at), &consumed);
    if (!number) return std::nullopt;
    numbers[k] = *number;
    at += consumed;
  }
  return SMatrixElement{numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace

std::string ParseElementOverride(const std::string& name, SMatrixElement& element) {
  if (name.empty() || name[0] != '*') return name;
  const size_t secondStar = name.find('*', 1);
  if (secondStar == std::string::npos) return name;
  const std::optional<SMatrixElement> numbers =
      ReadFourNumbers(std::string_view(name).substr(1, secondStar - 1));
  if (numbers && numbers->Input1 >= 0 && numbers->Mod1 >= 0 && numbers->Input2 >= 0 &&
      numbers->Mod2 >= 0)
    element = *numbers;
  return name.substr(secondStar + 1);
}

}  // namespace kor
