/*
 * Opens an atomic result-file writer through the platform retry helper, sleeping
 * kResultFileOpenStepMs on the given clock between failed attempts.
 */
#include "solver/core/results/result_file_create.h"

namespace kor::core {

bool OpenResultFileWithRetry(platform::AtomicFileWriter& writer, const std::string& path,
                             const platform::ProgramFile& file, int attempts, RetryClock& clock) {
  return platform::OpenAtomicWithRetry(writer, path, file, attempts,
                                       [&] { clock.SleepMs(kResultFileOpenStepMs); });
}

}  // namespace kor::core
