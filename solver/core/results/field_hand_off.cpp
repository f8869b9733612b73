#include "solver/core/results/field_hand_off.h"

namespace kor::core {

FieldHandOff MakeFieldHandOff(const RunSettings& settings, CalculationHost& host,
                              bool synchronisation, std::function<bool()> keepWaiting) {
  FieldHandOff handOff;
  handOff.waitForViewer = synchronisation && !settings.autoRun;
  handOff.keepWaiting = std::move(keepWaiting);
  if (settings.viewerSync) handOff.frameWritten = [&host] { host.StartFieldViewer(); };
  return handOff;
}

}  // namespace kor::core
