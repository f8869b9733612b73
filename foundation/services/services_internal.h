#pragma once
// What the service files share among themselves; not for other callers.

#include <mutex>

namespace kor {

namespace services_internal {

// Guards the values that the user interface changes while calculation
// threads read them: formats, melodies, KOR_GPU, the last-run message and
// the kept viewer process. Never held while calling out of the services.
std::mutex& ValueMutex();

// Start values of each service file, for ResetServicesForTest.
void ResetFlags();
void ResetRunResult();
void ResetWindows();
void ResetStatus();
void ResetConsole();
void ResetFormats();
void ResetMelodies();
void ResetGpu();

}  // namespace services_internal

}  // namespace kor
