#include "plot_framework/lists/list_file_text.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "platform/text_lines.h"

namespace kor {

bool ReadListText(const std::string& path, std::string& text) {
  text.clear();
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) || static_cast<uint64_t>(info.st_size) > kMaxListFileBytes) {
    return false;
  }
  return platform::ReadWholeFile(path, text) && text.size() <= kMaxListFileBytes;
}

bool ReadListLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  std::string text;
  if (!ReadListText(path, text)) return false;
  platform::ForEachLine(text, [&lines](std::string_view line) {
    do {
      lines.emplace_back(line.substr(0, kMaxListLine));
      line.remove_prefix(std::min(line.size(), kMaxListLine));
    } while (!line.empty());
  });
  return true;
}

bool IsGraphList(const std::string& path, const std::string& signature) {
  std::FILE* file = platform::OpenRegularFile(path);
  if (!file) return false;
  std::string first(signature.size(), '\0');
  const size_t got = std::fread(first.data(), 1, first.size(), file);
  std::fclose(file);
  return got == signature.size() && first == signature;
}

std::string JoinListLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

bool ReplaceListFile(const std::string& path, const std::string& text, bool& writeFailed) {
  writeFailed = false;
  platform::AtomicFileWriter writer;
  if (!writer.Open(path)) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), writer.file()) == text.size();
  if (!written || !writer.Commit()) {
    writeFailed = true;
    return false;
  }
  return true;
}

std::vector<std::string> DataHeaderLines(const std::string& listPath, const std::string& line3,
                                         const std::string& line4) {
  // A line end in the path would end the comment and start a graph line.
  std::string shown = listPath;
  for (char& c : shown)
    if (c == '\r' || c == '\n') c = '?';
  return {"!Graphics data", "!file name : " + shown, line3, line4};
}

}  // namespace kor
