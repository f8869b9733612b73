#pragma once
// Reading text files written on Windows or here: whole lines of any length,
// CR LF and LF both end a line (the line end is not returned).

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// Reads the next line into line. False at end of file with nothing read.
bool ReadLine(std::FILE* file, std::string& line);

// The same with a limit: a line of more than maxLength characters (line
// end not counted) stops the reading with kTooLong.
enum class LineRead { kLine, kEnd, kTooLong };
LineRead ReadLineBounded(std::FILE* file, std::string& line, size_t maxLength);

// Splits a whole text into lines (CR LF or LF); a last line without line end
// counts.
template <typename Callback>
void ForEachLine(const std::string& text, Callback&& callback) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t next = end == std::string::npos ? text.size() : end + 1;
    size_t stop = end == std::string::npos ? text.size() : end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    callback(std::string_view(text).substr(start, stop - start));
    start = next;
  }
}

// Reads a whole file. False when it cannot be opened or read, or is no
// regular file (platform/regular_file.h).
bool ReadWholeFile(const std::string& path, std::string& out);

}  // namespace platform
