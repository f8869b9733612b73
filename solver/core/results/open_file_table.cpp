#include "solver/core/results/open_file_table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/c_locale.h"
#include "platform/regular_file.h"
#include "platform/streamed_file.h"
#include "platform/system_reason.h"

namespace kor::core {

namespace {

// Opens with an advisory lock taken before truncation; a writing mode goes
// by the rule of every result (platform/streamed_file.h), a reading one by
// that of the readers (platform/regular_file.h). Sets errno (EACCES
// for a lock held elsewhere, which also sets *heldElsewhere) and returns
// null on failure.
std::FILE* OpenLocked(const std::string& path, const char* mode, bool* heldElsewhere,
                      platform::WriteRefusal* refusal) {
  const bool plus = std::strchr(mode, '+') != nullptr;
  if (mode[0] == 'w' || mode[0] == 'a') {
    if (plus) {  // a result is only written
      errno = EINVAL;
      return nullptr;
    }
    platform::StreamedOpenFailure failure;
    std::FILE* file =
        platform::OpenStreamedForWriting(path, platform::files::kSignal, mode[0] == 'a', &failure);
    *refusal = failure.refusal;
    *heldElsewhere = failure.heldElsewhere;
    if (!file && failure.heldElsewhere) errno = EACCES;
    return file;
  }
  if (mode[0] != 'r') {
    errno = EINVAL;
    return nullptr;
  }
  // A reading goes by the readers' rule: anything but a regular file is
  // refused at once, a FIFO never blocks the open.
  bool notRegular = false;
  std::FILE* file = plus ? platform::OpenRegularFileForUpdate(path, &notRegular)
                         : platform::OpenRegularFile(path, &notRegular);
  if (!file) {
    if (notRegular) *refusal = platform::WriteRefusal::kNotRegular;
    return nullptr;
  }
  if (flock(fileno(file), (plus ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    *heldElsewhere = errno == EWOULDBLOCK;
    const int saved = errno == EWOULDBLOCK ? EACCES : errno;
    std::fclose(file);
    errno = saved;
    return nullptr;
  }
  return file;
}

}  // namespace

OpenFileTable::~OpenFileTable() {
  for (SOpenOutputFile& slot : slots_) {
    if (slot.stream) std::fclose(slot.stream);
    slot = SOpenOutputFile();
  }
}

OpenFileTable& OpenFileTable::Process() {
  static OpenFileTable table;
  return table;
}

std::FILE* OpenFileTable::Open(const std::string& path, const char* mode, const void* owner,
                               std::string& errorText, RetryClock& clock) {
  Close(path, owner);
  // A slot is reserved before the file is touched, so a full table never
  // truncates a file it cannot keep.
  SOpenOutputFile* slot = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (SOpenOutputFile& candidate : slots_) {
      if (!candidate.stream && !candidate.reserved) {
        slot = &candidate;
        slot->reserved = true;
        break;
      }
    }
  }
  if (!slot) {
    errorText =
        platform::FormatC("Can't open file %s: too many calculations at once", path.c_str());
    return nullptr;
  }
  int openErrno = 0;
  platform::WriteRefusal refusal = platform::WriteRefusal::kNone;
  std::FILE* stream = OpenFileRetry(path, mode, &openErrno, clock, &refusal);
  std::lock_guard<std::mutex> lock(mutex_);
  slot->reserved = false;
  if (!stream) {
    errorText = FormatOpenFileError(path, openErrno, refusal);
    return nullptr;
  }
  slot->stream = stream;
  slot->path = path;
  slot->owner = owner;
  return stream;
}

std::FILE* OpenFileTable::Find(const std::string& path, const void* owner) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const SOpenOutputFile& slot : slots_) {
    if (slot.stream && slot.owner == owner && slot.path == path) return slot.stream;
  }
  return nullptr;
}

int OpenFileTable::Flush(const std::string& path, const void* owner) {
  // Only the owner closes its entry, so the stream outlives the lock here.
  std::FILE* stream = Find(path, owner);
  if (!stream) return 0;
  errno = 0;
  if (std::fflush(stream) == 0 && !std::ferror(stream)) return 0;
  return errno != 0 ? errno : EIO;
}

int OpenFileTable::Close(const std::string& path, const void* owner) {
  std::lock_guard<std::mutex> lock(mutex_);
  int failure = 0;
  for (SOpenOutputFile& slot : slots_) {
    if (slot.stream && slot.owner == owner && slot.path == path) {
      errno = 0;
      const bool hadError = std::ferror(slot.stream) != 0;
      if ((std::fclose(slot.stream) != 0 || hadError) && failure == 0)
        failure = errno != 0 ? errno : EIO;
      slot.stream = nullptr;
      slot.path.clear();
      slot.owner = nullptr;
    }
  }
  return failure;
}

int OpenFileTable::InUseCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  int count = 0;
  for (const SOpenOutputFile& slot : slots_) count += slot.stream ? 1 : 0;
  return count;
}

std::FILE* OpenOutputFile(const std::string& path, const char* mode, const void* owner,
                          std::string& errorText, RetryClock& clock) {
  return OpenFileTable::Process().Open(path, mode, owner, errorText, clock);
}

std::FILE* FindOutputFile(const std::string& path, const void* owner) {
  return OpenFileTable::Process().Find(path, owner);
}

int FlushOutputFile(const std::string& path, const void* owner) {
  return OpenFileTable::Process().Flush(path, owner);
}

int CloseOutputFile(const std::string& path, const void* owner) {
  return OpenFileTable::Process().Close(path, owner);
}

std::FILE* OpenFileRetry(const std::string& path, const char* mode, int* errnoOut,
                         RetryClock& clock, platform::WriteRefusal* refusalOut) {
  const int64_t start = clock.NowMs();
  for (;;) {
    // A stopped calculation gives up the file: it must not create or
    // truncate it once the holder lets go.
    if (clock.StopRequested()) {
      if (errnoOut) *errnoOut = ECANCELED;
      return nullptr;
    }
    errno = 0;
    bool heldElsewhere = false;
    platform::WriteRefusal refusal = platform::WriteRefusal::kNone;
    std::FILE* file = OpenLocked(path, mode, &heldElsewhere, &refusal);
    if (file) return file;
    const int error = errno;
    if (errnoOut) *errnoOut = error;
    if (refusalOut) *refusalOut = refusal;
    // Only a file that another writer holds can open later; a denied
    // permission, a missing folder, a name too long or a file that is no
    // result's stays as it is.
    const bool canPass = refusal == platform::WriteRefusal::kNone &&
                         (heldElsewhere || error == EBUSY || error == ETXTBSY);
    if (!canPass || clock.NowMs() - start > kOpenRetryLimitMs) return nullptr;
    clock.SleepMs(kOpenRetryStepMs);
  }
}

std::string FormatWriteFileError(const std::string& path, int errorNumber) {
  return FormatWriteFileError(path, platform::SystemReason(errorNumber));
}

std::string FormatWriteFileError(const std::string& path, const std::string& reason) {
  return platform::FormatC("can't write %s: %s", path.c_str(), reason.c_str());
}

std::string FormatOpenFileError(const std::string& path, int errorNumber,
                                platform::WriteRefusal refusal) {
  if (refusal != platform::WriteRefusal::kNone)
    return platform::FormatC("Can't open file %s: %s", path.c_str(),
                             platform::WriteRefusalText(refusal));
  return FormatOpenFileError(path, errorNumber);
}

std::string FormatOpenFileError(const std::string& path, int errorNumber) {
  if (path.size() > kMaxSupportedPathLength) {
    return platform::FormatC(
        "Can't open file %s: the path is %d characters long, at most %d are supported",
        path.c_str(), static_cast<int>(path.size()), static_cast<int>(kMaxSupportedPathLength));
  }
  if (errorNumber == EACCES || errorNumber == EBUSY) {
    return platform::FormatC(
        "Can't open file %s: the file is used by another program (another calculation with the "
        "same "
        "FILE?) or is read-only",
        path.c_str());
  }
  if (errorNumber == ENOENT)
    return platform::FormatC("Can't open file %s: no such folder", path.c_str());
  return platform::FormatC("Can't open file %s: %s", path.c_str(),
                           platform::SystemReason(errorNumber).c_str());
}

}  // namespace kor::core
