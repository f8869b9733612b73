#pragma once
// KORLOBE's flavour of the plot framework: ".dop" lists of emitter files read
// by the pattern engine, directional patterns over angles or times, and the
// dialogs in the pattern form with the deviation tools.

#include "plot_framework/viewer/viewer_flavour.h"

namespace kor {

ViewerFlavour KorlobeViewerFlavour();

}  // namespace kor
