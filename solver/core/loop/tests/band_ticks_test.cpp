// The hooks' share of a pool run is the hook time of the band that was
// done last, not the longest hook time of any band.
#include "solver/core/loop/band_ticks.h"

#include <gtest/gtest.h>

namespace kor::core {
namespace {

BandTicks Band(int64_t before, int64_t after, int64_t end) {
  BandTicks t;
  t.value[0] = before;
  t.value[1] = after;
  t.end = end;
  return t;
}

TEST(BandTicks, TheLastBandToEndGivesTheHookTime) {
  struct Case {
    std::vector<BandTicks> bands;
    int64_t before, after;
  };
  const Case cases[] = {
      {{Band(5, 1, 100)}, 5, 1},
      // Band 1 spent longest on hooks but waited for band 0 anyway.
      {{Band(2, 3, 120), Band(9, 8, 90), Band(4, 4, 110)}, 2, 3},
      {{Band(2, 3, 90), Band(9, 8, 130), Band(4, 4, 110)}, 9, 8},
      {{Band(1, 1, 100), Band(7, 2, 100)}, 1, 1},  // the first of equals
  };
  for (const Case& c : cases) {
    const BandTicks& last = LastBandToEnd(c.bands);
    EXPECT_EQ(last.value[0], c.before);
    EXPECT_EQ(last.value[1], c.after);
  }
}

}  // namespace
}  // namespace kor::core
