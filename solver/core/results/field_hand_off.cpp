#include "solver/core/results/field_hand_off.h"

namespace kor::core {

FieldHandOff MakeFieldHandOff(const RunSettings& settings, CalculationHost& host,
                              bool synchronisation, std::function<bool()> keepWaiting) {
  FieldHandOff handOff;
  handOff.waitForViewer = synchronisation && !settings.autoRun;
  // A wait of up to 25 s per frame must not look like a hang.
  handOff.keepWaiting = [&host, keepWaiting = std::move(keepWaiting)] {
    host.StatusPane1(kWaitingForFieldViewer);
    return !keepWaiting || keepWaiting();
  };
  if (settings.viewerSync) handOff.frameWritten = [&host] { host.StartFieldViewer(); };
  return handOff;
}

}  // namespace kor::core
