/*
 * Splits a signal-file line into words separated by blanks, TABs or LFs and tests them: the
 * lengths of separator runs and words, a word read as one number, an integer word, and a field
 * count. Each function takes null-terminated text and stops at its end, so calls chain by adding
 * the returned lengths.
 */
#include "foundation/smatrix/signal_file_text.h"

#include <cctype>

#include "platform/c_locale.h"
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

bool ReadWholeWord(const char* text, double& value, size_t& consumed) {
  const size_t blanks = SkipBlanks(text);
  const size_t word = SkipWord(text + blanks);
  consumed = blanks + word;
  if (word == 0) return false;
  char* end = nullptr;
  value = platform::StrtodC(text + blanks, &end);
  // True only when strtod stopped exactly at the word's end, so "1.5e-9x" or "12.5.3" is not a
  // number.
  return end == text + blanks + word;
}

bool IsIntegerWord(const char* text) {
  text += SkipBlanks(text);
  if (*text == '+' || *text == '-') ++text;
  if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
  while (std::isdigit(static_cast<unsigned char>(*text))) ++text;
  return *text == '\0' || IsFieldSeparator(*text);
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
