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

// Opens writer on path, trying up to attempts times; a link at a result's
// name is followed (the user named the task). False when every
// attempt failed (errno of the last one kept).
bool OpenResultFileWithRetry(platform::AtomicFileWriter& writer, const std::string& path,
                             int attempts, RetryClock& clock);

}  // namespace kor::core
