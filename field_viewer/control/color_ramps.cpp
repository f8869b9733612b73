/*
 * Fills and reads the 20-level colour tables. AutoSetRamp and AutoSetPeakRamp rewrite only the
 * levels strictly between two chosen levels, one channel at a time through LinearChannel, and
 * leave both end levels as they were. LevelSwatchColor and GradientLineColor only read a table for
 * painting, and blend from the top level's colour to level 0's through Blend.
 */
#include "field_viewer/control/color_ramps.h"

#include <algorithm>
#include <cstdlib>

namespace kor {
namespace {

// Reads one 0..255 channel of a colour. An enum value outside the three named ones gives 0.
int Channel(ColorRef c, RampChannel ch) {
  switch (ch) {
    case RampChannel::kRed:
      return ColorRed(c);
    case RampChannel::kGreen:
      return ColorGreen(c);
    case RampChannel::kBlue:
      return ColorBlue(c);
  }
  return 0;
}

// Rebuilds the colour with the one channel replaced; the other two channels are carried over
// unchanged.
ColorRef WithChannel(ColorRef c, RampChannel ch, int v) {
  int r = ColorRed(c), g = ColorGreen(c), b = ColorBlue(c);
  (ch == RampChannel::kRed ? r : ch == RampChannel::kGreen ? g : b) = v;
  return MakeColorRef(r, g, b);
}

constexpr RampChannel kChannels[] = {RampChannel::kRed, RampChannel::kGreen, RampChannel::kBlue};

// The two levels need at least one level between them. For example, 5 and 6 are refused, while 3
// and 5 leave level 4 to fill.
bool ValidRange(int start, int end) {
  return start >= 0 && start < kLevelCount && end >= 0 && end < kLevelCount &&
         std::abs(end - start) >= 2;
}

// The step d is computed once in integer division, so it truncates toward zero. With lo = 0 at 0
// and hi = 3 at 100, d = 33 and levels 1 and 2 get 33 and 66. colors[hi] itself is never written.
void LinearChannel(LevelColors& colors, int lo, int hi, RampChannel ch) {
  const int n = hi - lo;
  const int c0 = Channel(colors[lo], ch);
  const int d = (Channel(colors[hi], ch) - c0) / n;
  for (int k = 1; k < n; ++k) colors[lo + k] = WithChannel(colors[lo + k], ch, c0 + k * d);
}

// Steps from a towards b over `steps` steps of t = 0..steps, per channel in
// floating point, truncated.
ColorRef Blend(ColorRef a, ColorRef b, int t, int steps) {
  int v[3];
  for (int i = 0; i < 3; ++i) {
    const int ca = Channel(a, kChannels[i]);
    const int cb = Channel(b, kChannels[i]);
    v[i] = static_cast<int>(ca + t * static_cast<double>(cb - ca) / steps);
  }
  return MakeColorRef(v[0], v[1], v[2]);
}

}  // namespace

void AutoSetRamp(LevelColors& colors, int start, int end) {
  if (!ValidRange(start, end)) return;
  const int lo = std::min(start, end), hi = std::max(start, end);
  for (RampChannel ch : kChannels) LinearChannel(colors, lo, hi, ch);
}

void AutoSetPeakRamp(LevelColors& colors, int start, int end, RampChannel peak) {
  if (!ValidRange(start, end)) return;
  const int lo = std::min(start, end), hi = std::max(start, end);
  const int n = hi - lo;
  for (RampChannel ch : kChannels)
    if (ch != peak) LinearChannel(colors, lo, hi, ch);
  const int p0 = Channel(colors[lo], peak);
  // up is chosen so the rising line reaches about 256 at the middle level, and down falls from
  // there to hi's value. For example, with lo 0, hi 4 and both ends 0: up = 128 and down = −128,
  // so levels 1..3 get 128, 256 (stored as 255) and 128.
  const int up = (512 - 2 * p0) / n;
  const int down = (2 * Channel(colors[hi], peak) - 512) / n;
  // m is the last rising level; every level after it falls.
  const int m = std::max((hi + lo) / 2, lo + 1);
  int value = p0;
  // value keeps the unclamped number, so the fall after a peak of 256 starts from 256, not from
  // the stored 255.
  for (int i = lo + 1; i < hi; ++i) {
    value = i <= m ? p0 + (i - lo) * up : value + down;
    colors[i] = WithChannel(colors[i], peak, std::clamp(value, 0, 255));
  }
}

// k counts from the top. Without resolution, swatch 0 is the top level. With resolution, k is the
// step of a blend from the top colour to colour 0 over kLevelCount − 1 steps.
ColorRef LevelSwatchColor(const LevelColors& colors, bool resolution, int k) {
  if (!resolution) return colors[kLevelCount - 1 - k];
  return Blend(colors[kLevelCount - 1], colors[0], k, kLevelCount - 1);
}

// Seven lines per level give 140 lines. y = 0 is the top level's colour and y = 139 is level 0's
// colour.
ColorRef GradientLineColor(const LevelColors& colors, int y) {
  constexpr int kLines = kLevelCount * 7;
  return Blend(colors[kLevelCount - 1], colors[0], y, kLines - 1);
}

LevelColors DefaultFieldColors() {
  return ViewSettings::DefaultFieldLevelColors();
}

LevelColors DefaultEpsColors() {
  return ViewSettings::DefaultEpsLevelColors();
}

}  // namespace kor
