/*
 * Opens a result file up to attempts times, with a fixed sleep between tries. A count of 1 or less
 * gives one try.
 */
#include "solver/core/result_file_create.h"

#include <cerrno>

bool OpenResultFileWithRetry(platform::AtomicFileWriter& writer, const std::string& path,
                             int attempts, RetryClock& clock) {
  for (int attempt = 1;; ++attempt) {
    if (writer.Open(path)) return true;
    if (attempt >= attempts) return false;
    int saved = errno;
    clock.SleepMs(kResultFileOpenStepMs);
    // errno is restored so the caller sees the error of the open, not of the sleep.
    errno = saved;
  }
}
