#pragma once
// Creating a result file that is rewritten whole (field frames, topology,
// permittivity distribution files): a temporary file beside the target,
// renamed over it on Commit. Creation is attempted several times 10 ms apart,
// since the folder may be held briefly by another program.

#include <string>

#include "platform/atomic_file.h"
#include "solver/core/results/retry_clock.h"

namespace kor::core {

// Attempts for field frames and topology files (about 20 s).
inline constexpr int kResultFileOpenAttempts = 2001;
inline constexpr int kResultFileOpenStepMs = 10;

// Opens writer on path by the rule of file's row, trying up to attempts
// times. False when every attempt failed (errno of the last one kept).
bool OpenResultFileWithRetry(platform::AtomicFileWriter& writer, const std::string& path,
                             const platform::ProgramFile& file, int attempts, RetryClock& clock);

}  // namespace kor::core
