#pragma once
// What the file at a result's name may be, the one rule of every writer of
// results: a regular file (or none yet) is written as a file; a character
// device or a FIFO that somebody reads receives the text as it stands (a
// result linked to /dev/null to discard it); anything else - a folder, a
// socket, a block device, a FIFO that nobody reads - is refused at once and
// left as it is. Nothing here ever blocks.

#include <sys/stat.h>

#include <string>

namespace platform {

enum class WriteRefusal {
  kNone,
  kNotRegular,    // a directory, socket or block device
  kFifoNoReader,  // a FIFO that nobody reads
};

// The reason of a refusal as the messages give it.
const char* WriteRefusalText(WriteRefusal refusal);

enum class WriteTargetKind {
  kFile,     // a regular file, a link or nothing: written as a file
  kDirect,   // a character device or FIFO: written into
  kRefused,  // errno is set (EISDIR for a folder, else EINVAL)
};

// The kind of the file st describes (lstat of the name the writer uses;
// null when there is none). directAllowed false: a device or FIFO is
// refused too.
WriteTargetKind ClassifyWriteTarget(const struct stat* st, bool directAllowed);

// Opens a character device or FIFO for writing without waiting for a
// reader; the descriptor returned blocks again for the writes. -1 when it
// fails (errno kept; ENXIO with *refusal kFifoNoReader for a FIFO that
// nobody reads; EAGAIN when another kind of file took the name meanwhile).
int OpenDirectTarget(const std::string& path, WriteRefusal* refusal);

}  // namespace platform
