#pragma once
// Reading the text of a signal file (".t") the same way in every extraction:
// whole lines of any length (CR LF or LF), data lines that begin with a
// blank, and fields separated by blanks, TABs or LFs.

#include <cstdio>
#include <string>

#include "platform/regular_file.h"

namespace kor {

namespace signal_file {

// A data line begins with a blank; every other line is a header or comment.
inline bool IsDataLine(const std::string& line) {
  return !line.empty() && line[0] == ' ';
}

inline bool IsFieldSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// Length of the leading blanks, TABs and LFs.
size_t SkipBlanks(const char* text);

// Length of the field up to the next blank, TAB or LF.
size_t SkipWord(const char* text);

// Reads the word at text (after its blanks) as one number; false when the
// word is not wholly a number. consumed: the blanks and the word.
bool ReadWholeWord(const char* text, double& value, size_t& consumed);

// Whether the word at text (after its blanks) is digits with an optional sign.
bool IsIntegerWord(const char* text);

// Number of fields of a line.
int CountFields(const char* text);

// Whether line begins with tag.
inline bool HasTag(const std::string& line, const char* tag) {
  return line.rfind(tag, 0) == 0;
}

// A signal file opened for reading line by line; closes itself.
class LineReader {
 public:
  // Anything but a regular file is not opened (a FIFO would block).
  explicit LineReader(const std::string& path) : file_(platform::OpenRegularFile(path)) {}
  ~LineReader() {
    if (file_) std::fclose(file_);
  }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  // The next whole line without its line end; false at the end of the file.
  bool NextLine(std::string& line);

 private:
  std::FILE* file_;
};

}  // namespace signal_file

}  // namespace kor
