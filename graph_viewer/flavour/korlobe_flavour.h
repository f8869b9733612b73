#pragma once
// The graph-list flavour of KORLOBE: ".dop" lists of emitter files, whose
// graphs are directional patterns. The pattern engine plugs in as the loader
// (EmitterPatternLoader, one c2DArray per graph); the loader is passed in so
// that the document builds without the engine.

#include <functional>
#include <memory>

#include "plot_framework/lists/graph_list_flavour.h"

namespace kor {

GraphListFlavour KorlobeFlavour(std::function<std::unique_ptr<FileGraphLoader>()> makeLoader);

// KORLOBE's clamps before a pattern is loaded: Input1 at least 1, Input2 1,
// Mod1 at most 1 (it is the sector flag, Mod1 != 0), Mod2 within 0..1.
void ClampPatternNumbers(GraphNumbers& numbers);

// The angle range in radians that a pattern is computed over: the X range,
// converted from degrees when the X axis type is 1.
void PatternAngleRange(const GraphRange& range, double& from, double& to);

}  // namespace kor
