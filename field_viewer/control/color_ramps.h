#pragma once
// The colour tables of the colour dialogs: the ramps of the "Auto color"
// dialog and the colours that the pages and the level dialog paint.
// Level k of a table is entry k; pages and dialogs show level 19 on top.

#include <array>

#include "field_viewer/scene/view_settings.h"

namespace kor {

using LevelColors = std::array<ColorRef, kLevelCount>;

enum class RampChannel { kRed, kGreen, kBlue };

// "Auto set": between the levels start and end (either order) each
// channel steps linearly in integer steps; the two ends keep their colours.
// Nothing when a level is outside 0..19 or the two are less than 2 apart.
void AutoSetRamp(LevelColors& colors, int start, int end);
// "Auto set Red/Green/Blue": the other channels as AutoSetRamp, the named
// one rising to a peak in the middle and falling again. A peak above 255
// is held at 255 (stored modulo 256 it would turn the brightest level
// black).
void AutoSetPeakRamp(LevelColors& colors, int start, int end, RampChannel peak);

// The level dialog's swatch k from the top (0..19): with resolution on,
// steps from colour 19 down to colour 0 in 19 steps, else colour 19 − k.
ColorRef LevelSwatchColor(const LevelColors& colors, bool resolution, int k);
// Line y (0..139) of the Field page's gradient with "256 Resolution" on.
ColorRef GradientLineColor(const LevelColors& colors, int y);
// The pages' "Default" tables.
LevelColors DefaultFieldColors();
LevelColors DefaultEpsColors();

}  // namespace kor
