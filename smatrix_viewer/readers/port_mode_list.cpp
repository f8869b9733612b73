/*
 * Both searches run from the end of the list, so the last entry of a port gives its mode bound and
 * a repeated port-mode resolves to its later index.
 */
#include "smatrix_viewer/readers/port_mode_list.h"

#include <algorithm>

namespace kor {

namespace {
// Mode of the last entry of port; 0 when the port has none.
int LastModeOf(const std::vector<PortMode>& list, int port) {
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->port == port) return it->mode;
  return 0;
}
}  // namespace

bool ClampToPortModes(const std::vector<PortMode>& list, SMatrixElement& element) {
  // The inputs are bounded by the last entry's port, not the largest one: with P1, P2, P1, an
  // Input2 of 2 is clamped to 1.
  if (list.empty() || list.back().port < 1) return false;
  const int lastPort = list.back().port;
  for (int* number : {&element.Input1, &element.Mod1, &element.Input2, &element.Mod2})
    *number = std::max(*number, 1);
  element.Input1 = std::min(element.Input1, lastPort);
  element.Input2 = std::min(element.Input2, lastPort);
  const int lastMode1 = LastModeOf(list, element.Input1);
  // A port with no entry gives 0 here, for example port 2 in a list of ports 1 and 3, and the
  // clamp fails.
  if (lastMode1 < 1) return false;
  element.Mod1 = std::min(element.Mod1, lastMode1);
  const int lastMode2 = LastModeOf(list, element.Input2);
  if (lastMode2 < 1) return false;
  element.Mod2 = std::min(element.Mod2, lastMode2);
  return true;
}

int64_t LastIndexOf(const std::vector<PortMode>& list, int port, int mode) {
  // k-- > 0 walks k from size-1 down to 0 without wrapping the unsigned index, and an empty list
  // returns -1.
  for (size_t k = list.size(); k-- > 0;)
    if (list[k].port == port && list[k].mode == mode) return static_cast<int64_t>(k);
  return -1;
}

}  // namespace kor
