#pragma once
// Writing a file that a reader may open meanwhile, or whose rewrite could
// lose earlier results: the text goes to a temporary file in the same folder
// and is renamed over the target on Commit. Without a successful Commit the
// target stays byte-identical and the temporary file is removed.
//
// Nothing but a regular file is ever renamed over: a character device or a
// FIFO at the name (a result linked to /dev/null to discard it) receives the
// text directly on Commit; any other kind of file is refused.

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/program_files.h"
#include "platform/write_target.h"

namespace platform {

class ProfileSettingsStore;

class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();  // aborts when not committed
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  using Refusal = WriteRefusal;

  // Creates the temporary file beside target ("wb") by the rule of file's
  // row (program_files.h): a write rule, anything else is refused (EPERM).
  // An existing regular target keeps its mode, owner and group, and so
  // does one its row removed to be written anew; one that may not be
  // written is refused (EACCES). A character device or FIFO is opened for
  // writing without blocking where the rule follows links. False when it
  // cannot be written (errno kept, refusal() says why for a target that is
  // no regular file).
  bool Open(const std::string& target, const ProgramFile& file);
  std::FILE* file() const { return file_; }
  // Flushes, checks every write, closes and renames over the target (or
  // writes the text into the device or FIFO). False on any failure; a
  // regular target is then unchanged.
  bool Commit();
  // Flushes, checks every write and closes the temporary file without
  // renaming it, for a caller that puts it in place itself (an exchange
  // with the target): a failed write is known before. False on any failure
  // (the temporary file is then removed). A Commit after it only renames.
  bool Close();
  // Closes and removes the temporary file; the target is untouched.
  void Abort();
  const std::string& temp_path() const { return temp_; }
  Refusal refusal() const { return refusal_; }
  // True while the text goes to a device or FIFO (file() is then a memory
  // stream, with no descriptor of its own).
  bool writes_directly() const { return direct_ >= 0; }
  // The reason of the last failure: the refusal's text or errno's.
  std::string FailureText(int errorNumber) const;

  // Test hook: makes the next Commit of any writer fail as a failed write
  // would (so tests can prove that a failure keeps the old file).
  static void FailNextCommitForTest();

 private:
  friend class ProfileSettingsStore;
  // What a symbolic link at the target name stands for.
  enum class Links {
    // The file it names is rewritten (a result kept as a link into another
    // folder).
    kFollow,
    // The link itself is replaced by the new file: names a program makes
    // beside its input, where anyone who may write the folder could plant
    // a link to another file.
    kReplace,
  };
  // What a character device or FIFO at the name (after links) gets.
  enum class Specials {
    kWriteInto,  // the text (a result linked to /dev/null to discard it)
    kRefuse,     // nothing: only a regular file takes the text (settings)
  };
  // kNotRegular with kReplace: anything but a regular file or a link.
  bool Open(const std::string& target, Links links, Specials specials);
  bool OpenDirect();
  bool CommitDirect();
  // Flushes and closes the stream; false when anything of it failed.
  bool CloseStream();

  std::FILE* file_ = nullptr;
  bool closed_ = false;  // Close ran: the temporary file is whole
  std::string target_;
  std::string temp_;
  Refusal refusal_ = Refusal::kNone;
  // A device or FIFO target: its descriptor, and the text kept in memory
  // until Commit so that an aborted write sends nothing.
  int direct_ = -1;
  char* buffer_ = nullptr;
  size_t bufferSize_ = 0;
};

// True for a failed creation that can pass when tried again (the file
// or folder held busy for a moment); false for one that stays (no
// permission, a missing folder, a name too long, a full disk).
inline bool IsPassingOpenFailure(int errorNumber) {
  return errorNumber == EBUSY || errorNumber == ETXTBSY || errorNumber == EINTR ||
         errorNumber == EAGAIN;
}

// Opens writer on target, trying up to attempts times (at least once) and
// calling wait() between two attempts while the failure can pass. False
// when it failed (errno of the last attempt kept).
template <class Wait>
bool OpenAtomicWithRetry(AtomicFileWriter& writer, const std::string& target,
                         const ProgramFile& file, int attempts, Wait&& wait) {
  for (int attempt = 1;; ++attempt) {
    if (writer.Open(target, file)) return true;
    if (attempt >= attempts || !IsPassingOpenFailure(errno)) return false;
    const int saved = errno;
    wait();
    errno = saved;
  }
}

// The file a result name stands for: a symbolic link is followed (also one
// whose file does not exist yet), so a result kept as a link into another
// folder is rewritten there instead of being replaced by a plain file.
std::string FollowLinks(const std::string& target);

// The mark between a temporary file's (cut) target name and the six
// characters mkstemp fills in: a form only these programs write, so that a
// user's own "a.s.tmpbackup" or "l.soc.tmp-copy1" is never taken for a
// leftover of theirs.
inline constexpr char kTemporaryMark[] = "~$KorTmp$~";
// What a temporary name adds to the (cut) target name: the mark and the
// six characters of mkstemp.
inline constexpr size_t kTemporarySuffixLength = sizeof kTemporaryMark - 1 + 6;
// The folder and name start of target's temporary files (the name, then
// kTemporaryMark); a long name is cut so that the temporary name still
// fits in a directory entry.
std::string TemporaryPrefix(const std::string& target);
// True for a name that is prefixStart (TemporaryPrefix's name part)
// followed by exactly six characters of mkstemp's (ASCII letters, digits).
bool IsTemporaryName(const std::string& name, const std::string& prefixStart);

// Age (seconds since the last change) after which an unlocked temporary
// file counts as left over by a program that ended while writing.
inline constexpr long kStaleTemporarySeconds = 10;
// Removes the temporary files of target that a program left behind when it
// ended while writing (killed, power lost): regular files of exactly the
// temporary form, unlocked and unchanged for kStaleTemporarySeconds. Those
// that a writer holds stay, and so does every other name.
void RemoveStaleTemporaries(const std::string& target);

// Writes the whole of data to path through an AtomicFileWriter, by the
// rule of file's row.
bool WriteFileAtomically(const std::string& path, const std::string& data, const ProgramFile& file);

}  // namespace platform
