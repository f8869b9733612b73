#pragma once
// Opening a result that is written while the run goes on (a signal file):
// the kind of file at its name follows the rule of write_target.h, a link
// is followed to its file. A regular file (or a new one) is locked against
// other writers (exclusive flock, not waiting) before it is truncated, so a
// file another calculation writes is never cut; a character device or a FIFO
// that somebody reads is written into as it stands, without a lock, and a
// reader that goes away fails the writes instead of ending the process.

#include <cstdio>
#include <string>

#include "platform/program_files.h"
#include "platform/write_target.h"

namespace platform {

struct StreamedOpenFailure {
  WriteRefusal refusal = WriteRefusal::kNone;
  bool heldElsewhere = false;  // another writer holds the lock (errno EWOULDBLOCK)
};

// Opens path for writing: truncated under the lock, or appended to when
// append is set. Null with errno set when it fails (EPERM: file's row is
// not written streamed); *failure (may be null) says whether the file was
// refused or held elsewhere. Never blocks.
std::FILE* OpenStreamedForWriting(const std::string& path, const ProgramFile& file, bool append,
                                  StreamedOpenFailure* failure = nullptr);

}  // namespace platform
