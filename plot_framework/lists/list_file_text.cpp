#include "plot_framework/lists/list_file_text.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"

namespace kor {

bool ReadListText(const std::string& path, std::string& text, ListFileStamp* stamp) {
  text.clear();
  if (stamp) *stamp = {};
  if (path.empty()) return false;
  std::FILE* file = platform::OpenRegularFile(path);
  if (!file) return false;
  // Taken before reading: a change made while the file is read shows as a
  // change at the next comparison.
  struct stat info {};
  bool ok =
      fstat(fileno(file), &info) == 0 && static_cast<uint64_t>(info.st_size) <= kMaxListFileBytes;
  if (ok && stamp) *stamp = platform::FileIdentity::Of(info);
  char buffer[65536];
  size_t got = 0;
  while (ok && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, got);
    ok = text.size() <= kMaxListFileBytes;
  }
  const bool oversized =
      text.size() > kMaxListFileBytes || static_cast<uint64_t>(info.st_size) > kMaxListFileBytes;
  ok = ok && !std::ferror(file);
  const int error = oversized ? EFBIG : platform::FailedWriteErrno(errno);
  std::fclose(file);
  if (!ok) {
    text.clear();
    if (stamp) *stamp = {};
    errno = error;
  }
  return ok;
}

std::vector<std::string> SplitListLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

bool ReadListLines(const std::string& path, std::vector<std::string>& lines, ListFileStamp* stamp,
                   bool* byteOrderMark) {
  lines.clear();
  if (byteOrderMark) *byteOrderMark = false;
  std::string text;
  if (!ReadListText(path, text, stamp)) return false;
  const bool marked = std::string_view(text).starts_with(kListByteOrderMark);
  if (byteOrderMark) *byteOrderMark = marked;
  lines = SplitListLines(marked ? text.substr(std::strlen(kListByteOrderMark)) : text);
  return true;
}

bool IsGraphList(const std::string& path, const std::string& signature) {
  std::FILE* file = platform::OpenRegularFile(path);
  if (!file) return false;
  const std::string mark = kListByteOrderMark;
  std::string first(mark.size() + signature.size(), '\0');
  const size_t got = std::fread(first.data(), 1, first.size(), file);
  std::fclose(file);
  first.resize(got);
  if (first.starts_with(mark)) first.erase(0, mark.size());
  return IsSignatureLine(first, signature);
}

bool IsSignatureLine(const std::string& line, const std::string& signature) {
  return line.starts_with(signature);
}

std::string JoinListLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

namespace {
void (*g_listWrittenHook)(const std::string& path) = nullptr;

// The file at name itself (a link is not followed); nothing when none.
std::optional<platform::FileIdentity> FileAt(const std::string& name) {
  struct stat info {};
  if (lstat(name.c_str(), &info) != 0) return std::nullopt;
  return platform::FileIdentity::Of(info);
}

bool Exchange(const std::string& a, const std::string& b) {
  return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

enum class SwapResult {
  kUnavailable,    // nothing swapped (a file system without the swap, no file)
  kReplaced,       // the new text is at target, the file read at temp
  kChangedOnDisk,  // another program's text is at target again
};

// Another program renaming lists in at a fast pace can put a newer one at
// the name between two swaps; each is swapped in again, this many at most.
constexpr int kMaxSwapsBack = 16;

// Swaps the written file at temp with the list at target in one step, so
// that nothing another program renames in between a check and the rename
// is ever written over. When the file swapped out is not the one read
// (expected), it is swapped back. ours is the written file.
SwapResult SwapInUnlessChanged(const std::string& temp, const std::string& target,
                               const platform::FileIdentity& expected, const struct stat& ours) {
  if (!Exchange(temp, target)) return SwapResult::kUnavailable;
  if (FileAt(temp) == expected) return SwapResult::kReplaced;
  // Swapped back until the file put at the name last comes back unchanged:
  // then the newest text at the name is the other program's again, and
  // what is left at temp is the written file or one that the other program
  // itself had replaced.
  std::optional<platform::FileIdentity> atTemp = FileAt(temp);
  platform::FileIdentity placed = platform::FileIdentity::Of(ours);
  for (int swap = 0; swap < kMaxSwapsBack && atTemp; ++swap) {
    if (!Exchange(temp, target)) {
      // The name went away meanwhile: the other program's text goes back
      // unless a newer file is there by now.
      if (errno == ENOENT)
        renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
      break;
    }
    const std::optional<platform::FileIdentity> back = FileAt(temp);
    // The whole identity: a file the other program made since may have
    // taken the inode number of one it replaced.
    if (!back || *back == placed) break;
    // A newer text was renamed in over the one put at the name: it came
    // back here and goes to the name again.
    placed = *atTemp;
    atTemp = back;
  }
  return SwapResult::kChangedOnDisk;
}
}  // namespace

void SetListWrittenHookForTest(void (*hook)(const std::string& path)) {
  g_listWrittenHook = hook;
}

bool ReplaceListFile(const std::string& path, const platform::ProgramFile* file,
                     const std::string& text, bool& writeFailed, ListFileStamp* stamp,
                     ListFileGuard* guard, std::string* reason) {
  writeFailed = false;
  platform::AtomicFileWriter writer;
  // Says why, from errno as the failed call left it (a failed write of a
  // stream may leave none).
  const auto fail = [&](bool write) {
    const int error = platform::FailedWriteErrno(errno);
    writeFailed = write;
    if (reason) *reason = writer.FailureText(error);
    errno = error;
    return false;
  };
  if (!file) {  // a flavour that names no row writes no list
    errno = EPERM;
    return fail(false);
  }
  if (!writer.Open(path, *file)) return fail(false);
  errno = 0;
  bool written = std::fwrite(text.data(), 1, text.size(), writer.file()) == text.size() &&
                 std::fflush(writer.file()) == 0;
  // The stamp of the written file, taken before it gets the list's name: a
  // program that rewrites the list right after cannot pass as this write.
  // A device or FIFO takes the text as it stands: no file, no stamp.
  struct stat info {};
  written = written && (writer.writes_directly() || fstat(fileno(writer.file()), &info) == 0);
  if (written && guard) {
    // Writing a long list takes time: what another program wrote meanwhile
    // is never renamed over.
    if (g_listWrittenHook) g_listWrittenHook(path);
    if (guard->unless && !writer.writes_directly()) {
      // Every byte is known written before the file takes the name.
      if (!writer.Close()) return fail(true);
      const std::string target =
          platform::FollowsLinks(file->rule) ? platform::FollowLinks(path) : path;
      switch (SwapInUnlessChanged(writer.temp_path(), target, *guard->unless, info)) {
        case SwapResult::kReplaced:
          // The temporary name holds the file replaced now.
          writer.Abort();
          if (stamp) *stamp = platform::FileIdentity::Of(info);
          return true;
        case SwapResult::kChangedOnDisk:
          guard->changedOnDisk = true;
          writer.Abort();
          return false;
        case SwapResult::kUnavailable:
          break;
      }
    }
    // Where no swap is made the check stays, right before the rename.
    guard->changedOnDisk = platform::FileIdentity::OfName(path) != guard->unless;
    if (guard->changedOnDisk) {
      writer.Abort();
      return false;
    }
  }
  if (!written || !writer.Commit()) return fail(true);
  if (stamp && !writer.writes_directly()) *stamp = platform::FileIdentity::Of(info);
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
