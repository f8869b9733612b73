#pragma once
// Line reading of the pattern files: at most 999 characters at a time, so a
// longer line is read in pieces; CR LF and LF alike. The line end stays in
// the returned text.

#include <cstdio>
#include <memory>
#include <string>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"

namespace kor {

namespace pattern {

// The next piece of text, line end included. False at end of file.
bool ReadLinePiece(std::FILE* file, std::string& piece);
// The text without trailing blanks, tabs, CR and LF.
std::string WithoutLineEnd(const std::string& text);
// fputs that says whether it worked.
inline bool PutText(std::FILE* file, const std::string& text) {
  return std::fputs(text.c_str(), file) >= 0;
}
// Why a write or commit of writer that just failed did so.
inline std::string WriteFailureReason(const platform::AtomicFileWriter& writer) {
  return writer.FailureText(platform::FailedWriteErrno(errno));
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
// A file opened for reading ("rb"), closed when it goes. Only a regular
// file opens (a FIFO would block the open); notRegular tells why not.
using InputFile = std::unique_ptr<std::FILE, FileCloser>;
inline InputFile OpenForReading(const std::string& path, bool* notRegular = nullptr) {
  return InputFile(platform::OpenRegularFile(path, notRegular));
}

}  // namespace pattern

}  // namespace kor
