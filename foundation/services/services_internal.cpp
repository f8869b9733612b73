/*
 * Holds the one mutex that the service files share for their copied values, and puts every service
 * file back to its start value for tests.
 */
#include "foundation/services/services_internal.h"

#include "foundation/services/solver_services.h"

namespace kor {

namespace services_internal {

std::mutex& ValueMutex() {
  // A function-local static is created on first call, and its initialisation is thread-safe.
  static std::mutex mutex;
  return mutex;
}

}  // namespace services_internal

void ResetServicesForTest() {
  services_internal::ResetFlags();
  services_internal::ResetRunResult();
  services_internal::ResetWindows();
  services_internal::ResetStatus();
  services_internal::ResetConsole();
  services_internal::ResetFormats();
  services_internal::ResetMelodies();
  services_internal::ResetGpu();
}

}  // namespace kor
