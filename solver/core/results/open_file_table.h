#pragma once
// The process-wide table of open output files (the signal files of all
// running calculations), open-with-retry and the texts of failed opens.
//
// Every entry belongs to the calculation that opened it (its owner key, any
// address unique to that calculation, usually the calculation object). Only
// the owner finds, flushes or closes its entry, so a stream that a
// calculation looked up stays valid until that same calculation closes it.
// Output files are opened with an exclusive advisory lock taken before any
// truncation: a second calculation (of this process or another) that asks for
// a path already open for writing waits like for a file held by another
// program and then fails with the "used by another program" text, instead of
// truncating or interleaving the first one's file.

#include <array>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/write_target.h"
#include "solver/core/results/retry_clock.h"

namespace kor::core {

inline constexpr int kOpenFileTableSize = 16;
// Longest path the error texts call supported.
inline constexpr size_t kMaxSupportedPathLength = 259;
// How long a file held by another writer is retried, and the retry step.
inline constexpr int64_t kOpenRetryLimitMs = 19999;
inline constexpr int kOpenRetryStepMs = 10;

struct SOpenOutputFile {
  std::string path;             // compared case-sensitively as a whole
  std::FILE* stream = nullptr;  // null: the slot is free
  const void* owner = nullptr;  // the calculation that opened it
  bool reserved = false;        // taken while its file is being opened
};

class OpenFileTable {
 public:
  OpenFileTable() = default;
  ~OpenFileTable();  // closes every stream still registered
  OpenFileTable(const OpenFileTable&) = delete;
  OpenFileTable& operator=(const OpenFileTable&) = delete;

  // The one table of the process.
  static OpenFileTable& Process();

  // Closes the owner's entry of the same path, then opens path (fopen mode,
  // other writers locked out, retried while held elsewhere) and registers
  // it. Null with errorText set when the table is full or the open fails.
  std::FILE* Open(const std::string& path, const char* mode, const void* owner,
                  std::string& errorText, RetryClock& clock);
  // The owner's registered stream of path, or null.
  std::FILE* Find(const std::string& path, const void* owner);
  // fflush of the owner's stream of path (outside the lock); nothing when
  // none. The errno of a failed flush (or of an earlier failed write), else 0.
  int Flush(const std::string& path, const void* owner);
  // Closes and unregisters the owner's entries of path; nothing when none.
  // The errno of a failed close or an earlier failed write, else 0.
  int Close(const std::string& path, const void* owner);
  // Slots in use (registered streams).
  int InUseCount();

 private:
  std::mutex mutex_;
  std::array<SOpenOutputFile, kOpenFileTableSize> slots_;
};

// The operations on the process table.
std::FILE* OpenOutputFile(const std::string& path, const char* mode, const void* owner,
                          std::string& errorText, RetryClock& clock = SystemRetryClock());
std::FILE* FindOutputFile(const std::string& path, const void* owner);
int FlushOutputFile(const std::string& path, const void* owner);
int CloseOutputFile(const std::string& path, const void* owner);

// Opens path with an fopen mode, locked against other writers (exclusive
// for writing modes, shared for reading) before a "w" mode truncates it. A
// file locked elsewhere, or failing with EBUSY, is retried every 10 ms for
// up to 20 s, or until the clock's stop request (ECANCELED then); other
// failures (a denied permission among them) return at once. A lock
// conflict is reported as EACCES. errnoOut (may be null) receives the
// errno of the last attempt. What is no result's file (a
// folder, a block device, a FIFO that nobody reads; for reading anything but
// a regular file: *refusalOut, may be null) is refused at once, and no open
// ever waits for a FIFO's other end.
std::FILE* OpenFileRetry(const std::string& path, const char* mode, int* errnoOut,
                         RetryClock& clock = SystemRetryClock(),
                         platform::WriteRefusal* refusalOut = nullptr);

// The text of a failed write, flush or close of path with errno errorNumber
// ("can't write <path>: <system text>").
std::string FormatWriteFileError(const std::string& path, int errorNumber);
// The same with the reason as a text ("can't write <path>: <reason>").
std::string FormatWriteFileError(const std::string& path, const std::string& reason);

// The text of a failed open of path with errno errorNumber.
std::string FormatOpenFileError(const std::string& path, int errorNumber);
// The same, with the refusal's reason when the file was refused.
std::string FormatOpenFileError(const std::string& path, int errorNumber,
                                platform::WriteRefusal refusal);

}  // namespace kor::core
