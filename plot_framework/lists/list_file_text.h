#pragma once
// Reading and writing list files as text: lines end with CR LF when written
// and with CR LF, LF or CR alone when read, and are kept whole however long;
// a file is replaced whole through a temporary file, so a failed write keeps
// the old one.

#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "plot_framework/lists/list_file_stamp.h"

namespace kor {

// A list larger than this is no list of graphs.
constexpr size_t kMaxListFileBytes = 64u << 20;

// The whole file; false when it cannot be read or is too large (EFBIG), with
// errno set. stamp, when given, gets the file's stamp as it was when the
// reading began.
bool ReadListText(const std::string& path, std::string& text, ListFileStamp* stamp = nullptr);

// The lines of text: each ends at LF, CR LF or a CR alone.
std::vector<std::string> SplitListLines(const std::string& text);

// A Windows editor may put the UTF-8 byte-order mark in front of a list:
// no part of its first line.
inline constexpr const char* kListByteOrderMark = "\xEF\xBB\xBF";

// The lines of the file, past a leading byte-order mark (byteOrderMark, when
// given, says whether there was one); false when it cannot be read or is
// too large.
bool ReadListLines(const std::string& path, std::vector<std::string>& lines,
                   ListFileStamp* stamp = nullptr, bool* byteOrderMark = nullptr);

// True when the file's first line begins with signature (past a byte-order
// mark).
bool IsGraphList(const std::string& path, const std::string& signature);

// True when line, a list's first one past a byte-order mark, reads as the
// signature: it begins with it, whatever follows.
bool IsSignatureLine(const std::string& line, const std::string& signature);

// Every line followed by CR LF.
std::string JoinListLines(const std::vector<std::string>& lines);

// Writes text over path through a temporary file, by the rule of file's
// row (a list the program names itself replaces a link there; none is
// written without a row). False on any failure, with writeFailed telling a
// failed write from a file that could not be made. stamp, when given, gets
// the stamp of the file written. With unless given, the file at path is
// compared with it once the text is written, right before the rename: when
// another program wrote it meanwhile nothing is replaced, and changedOnDisk
// says so. reason, when given, gets the system's reason of a failure.
struct ListFileGuard {
  ListFileStamp unless;
  bool changedOnDisk = false;
};
bool ReplaceListFile(const std::string& path, const platform::ProgramFile* file,
                     const std::string& text, bool& writeFailed, ListFileStamp* stamp = nullptr,
                     ListFileGuard* guard = nullptr, std::string* reason = nullptr);

// Test hook: runs once the text of every guarded ReplaceListFile is
// written, before the comparison (another program writing at that moment).
void SetListWrittenHookForTest(void (*hook)(const std::string& path));

// The four header lines in front of the graph lines.
std::vector<std::string> DataHeaderLines(const std::string& listPath, const std::string& line3,
                                         const std::string& line4);

}  // namespace kor
