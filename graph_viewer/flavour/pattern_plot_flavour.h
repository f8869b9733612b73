#pragma once
// KORLOBE's plot flavour: directional patterns over angles or times, Y as
// amplitude, dB, VSWR or loss, legends with KND and Kip.

#include <string>

#include "plot_framework/plot/plot_flavour.h"

namespace kor {

PlotFlavour PatternPlotFlavour();

// The plotted Y of a pattern graph's point by Y type: N·y, 20·log10(N·y), y,
// 20·log10(y), VSWR (1 + e)/(1 - e) and e of the envelope.
double PatternWorldY(int yType, double y, double normalization, double envelope);

// How the plotted Y of a pattern graph (expression or file) carries the
// rounding of the amplitudes it comes from, by Y type.
RoundingCarry PatternRoundingCarry(bool expression, int yType);

// "- name" or, for a sector-flagged graph, "-name;", then KND and Kip (or the
// emitted power of a large array); a blank in their place when the graph has
// no pattern.
std::string PatternLegend(const GraphRecord& graph, const GraphFigures& figures);

}  // namespace kor
