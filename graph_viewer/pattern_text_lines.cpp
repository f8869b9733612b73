#include "graph_viewer/pattern_text_lines.h"

#include "graph_viewer/pattern_constants.h"

namespace kor {

namespace pattern {

bool ReadLinePiece(std::FILE* file, std::string& piece) {
  char buffer[kLineBuffer];
  if (!std::fgets(buffer, sizeof buffer, file)) return false;
  piece = buffer;  // stops at an embedded NUL, as the C reading did
  return true;
}

std::string WithoutLineEnd(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' ||
                     text[end - 1] == '\n'))
    --end;
  return text.substr(0, end);
}

}  // namespace pattern

}  // namespace kor
