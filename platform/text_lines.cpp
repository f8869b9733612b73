#include "platform/text_lines.h"

#include "platform/regular_file.h"

namespace platform {

LineRead ReadLineBounded(std::FILE* file, std::string& line, size_t maxLength) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::getc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    // One more than the limit is allowed in for a CR that ends the line.
    if (line.size() > maxLength) return LineRead::kTooLong;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > maxLength) return LineRead::kTooLong;
  return any ? LineRead::kLine : LineRead::kEnd;
}

bool ReadLine(std::FILE* file, std::string& line) {
  return ReadLineBounded(file, line, std::string::npos - 1) == LineRead::kLine;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  out.clear();
  // A FIFO or a device would block the open or never end.
  std::FILE* f = OpenRegularFile(path);
  if (!f) return false;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace platform
