#pragma once
// BandTicks: what one band of a pool run spent on the hooks that went with
// its node pass, and when it was done. A pool run lasts as long as its last
// band; that band's hook time is what the hooks added to the run.

#include <cstdint>
#include <vector>

namespace kor::core {

struct alignas(64) BandTicks {
  int64_t value[2] = {};  // the hooks before and after the pass
  int64_t end = 0;        // when the band was done
};

// The band that was done last (the first of equals). Requires: bands not
// empty.
inline const BandTicks& LastBandToEnd(const std::vector<BandTicks>& bands) {
  const BandTicks* last = &bands.front();
  for (const BandTicks& t : bands)
    if (t.end > last->end) last = &t;
  return *last;
}

}  // namespace kor::core
