#include "foundation/wideband_call.h"

// The wideband extraction is not part of this build yet: no file counts as
// marked, so every step takes the single-frequency path.
WidebandCallResult ComputeWidebandIfMarked(const std::string& /*signalFile*/, const std::string& /*sMatrixFile*/,
                                           double /*Tmin*/, double /*Tmax*/) {
  return {};
}
