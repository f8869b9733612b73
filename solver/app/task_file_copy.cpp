/*
 * Copies a task file by reading it whole into memory and writing it through an atomic writer,
 * which either commits or aborts. Each refusal or failure stores its text through Fail and returns
 * false.
 */
#include "solver/app/task_file_copy.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/file_identity.h"
#include "platform/text_lines.h"

namespace kor::app {

namespace {

// Compares file identities, not names. If either name cannot be identified (for example, a target
// that does not exist yet), the two count as different.
bool SameFile(const std::string& a, const std::string& b) {
  const auto fileA = platform::FileIdentity::OfName(a);
  const auto fileB = platform::FileIdentity::OfName(b);
  return fileA && fileB && fileA->SameFileAs(*fileB);
}

// Returns false so callers can return its result directly; a null failure pointer drops the text.
bool Fail(std::string* failure, std::string text) {
  if (failure) *failure = std::move(text);
  return false;
}

}  // namespace

bool CopyTaskFile(const std::string& source, const std::string& target, std::string* failure) {
  if (source.empty()) return Fail(failure, "the document has no file");
  if (target.empty()) return Fail(failure, std::strerror(ENOENT));
  if (SameFile(source, target)) return Fail(failure, "the task file itself");
  std::string bytes;
  // errno is cleared before each call so a stale code is not reported; EIO stands in when a call
  // fails without setting it.
  errno = 0;
  if (!platform::ReadWholeFile(source, bytes))
    return Fail(failure, "the task file " + source + " cannot be read (" +
                             std::strerror(errno != 0 ? errno : EIO) + ")");
  platform::AtomicFileWriter writer;
  errno = 0;
  if (!writer.Open(target, platform::files::kTaskCopy))
    return Fail(failure, writer.FailureText(errno != 0 ? errno : EIO));
  errno = 0;
  // An empty source skips the write and still commits, leaving an empty target.
  bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), writer.file()) == bytes.size();
  if (written) written = writer.Commit();
  if (!written) {
    // errno is saved before Abort, which could change it.
    const int saved = errno != 0 ? errno : EIO;
    writer.Abort();
    return Fail(failure, writer.FailureText(saved));
  }
  return true;
}

}  // namespace kor::app
