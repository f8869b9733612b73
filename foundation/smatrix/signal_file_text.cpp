#include "foundation/smatrix/signal_file_text.h"

#include "platform/text_lines.h"

namespace kor {

namespace signal_file {

size_t SkipBlanks(const char* text) {
  size_t n = 0;
  while (text[n] && IsFieldSeparator(text[n])) ++n;
  return n;
}

size_t SkipWord(const char* text) {
  size_t n = 0;
  while (text[n] && !IsFieldSeparator(text[n])) ++n;
  return n;
}

int CountFields(const char* text) {
  int fields = 0;
  for (;;) {
    text += SkipBlanks(text);
    if (!*text) return fields;
    ++fields;
    text += SkipWord(text);
  }
}

bool LineReader::NextLine(std::string& line) {
  return file_ && platform::ReadLine(file_, line);
}

}  // namespace signal_file

}  // namespace kor
