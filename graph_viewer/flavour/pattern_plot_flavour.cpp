/*
 * Builds KORLOBE's plot flavour: the axis tables and world X from the axis-type file, plus the
 * world-Y, rounding, legend and X range callbacks defined here. File graphs are plotted from the
 * real part of their Y values through PatternWorldY. Graphs with an expression are instead
 * evaluated as VSWR or as loss in dB. The full and edge X ranges span half a turn in the units of
 * the X type.
 */
#include "graph_viewer/flavour/pattern_plot_flavour.h"

#include <cmath>
#include <limits>

#include "foundation/numbers/truncated_pi.h"
#include "graph_viewer/flavour/pattern_axis_types.h"
#include "platform/c_locale.h"
#include "plot_framework/plot/graph_figures.h"

namespace kor {

namespace {
constexpr double kHalfTurnRadians = kPiTruncated;
constexpr double kHalfTurnDegrees = 180.0;
constexpr int kDegrees = 1;

double HalfTurn(int xType) {
  return xType == kDegrees ? kHalfTurnDegrees : kHalfTurnRadians;
}
}  // namespace

double PatternWorldY(int yType, double y, double normalization, double envelope) {
  switch (yType) {
    case 1:
      // Type 1 is the normalised value in dB: N = 2 and y = 0.5 give 0 dB; a zero product gives
      // -inf and a negative one gives NaN.
      return 20.0 * std::log10(normalization * y);
    case 2:
      return y;
    case 3:
      return 20.0 * std::log10(y);
    case 4: {
      // An envelope within 1e-4 of 1 is taken as 0.9999, so the VSWR stays finite at 19999 instead
      // of dividing by zero.
      const double e = std::fabs(envelope - 1.0) < 1e-4 ? 0.9999 : envelope;
      return (1.0 + e) / (1.0 - e);
    }
    case 5:
      return envelope;
    default:
      return normalization * y;
  }
}

RoundingCarry PatternRoundingCarry(bool expression, int yType) {
  // For expressions the carry follows what is evaluated: loss (types 4 and 5) carries as dB, and
  // every other type carries as VSWR.
  if (expression) return yType == 4 || yType == 5 ? RoundingCarry::kDecibel : RoundingCarry::kVswr;
  switch (yType) {
    case 1:
    case 3:
      return RoundingCarry::kDecibel;
    case 4:
      return RoundingCarry::kVswr;
    default:
      return RoundingCarry::kProportional;
  }
}

std::string PatternLegend(const GraphRecord& graph, const GraphFigures& figures) {
  std::string text = graph.Mod1 != 0 ? platform::FormatC("-%s;", graph.GraphicsName.c_str())
                                     : platform::FormatC("- %s", graph.GraphicsName.c_str());
  // A graph whose pattern failed has no points and no figures to show.
  const bool hasPattern = graph.PointCount() > 0 && (graph.Loader || !graph.ItemLoaders.empty());
  if (!hasPattern) return text + " ";
  // KND is shown in dB, so a knd of 100 gives 20 dB.
  const double kndDb = 10.0 * std::log10(figures.knd);
  return text +
         (figures.largeArray
              ? platform::FormatC(" Knd =%7.4lgdB; Emitted Power =%5.2lg;", kndDb, figures.kip)
              : platform::FormatC(" Knd =%7.4lgdB; Kip =%5.2lg;", kndDb, figures.kip));
}

PlotFlavour PatternPlotFlavour() {
  PlotFlavour flavour;
  flavour.xTypes = PatternXTypes();
  flavour.yTypes = PatternYTypes();
  flavour.worldX = PatternWorldX;
  flavour.worldY = [](GraphRecord& graph, const GraphFigures& figures, int j, int yType, int,
                      double envelope) {
    double y;
    if (graph.Expression) {
      // Expressions combine normalised amplitudes as reflection values.
      y = yType == 4 || yType == 5 ? graph.Expression->EvaluateLossDb(j)
                                   : graph.Expression->EvaluateVswr(j);
    } else {
      y = PatternWorldY(yType, graph.YValues[static_cast<size_t>(j)].re, figures.normalization,
                        envelope);
    }
    // Every point of a pattern is computed, and not a number would mark one
    // that is not: a value undefined there has no finite value.
    return std::isnan(y) ? std::numeric_limits<double>::infinity() : y;
  };
  flavour.yRounding = [](const GraphRecord& graph, int yType, int) {
    return PatternRoundingCarry(graph.Expression != nullptr, yType);
  };
  flavour.legend = PatternLegend;
  flavour.addTitle = "Add *.dat characteristics";
  flavour.addFilter = "Zalen Directional Pattern (*.dat *.DAT)";
  flavour.fullXRange = [](const PlotState& state, double& xmin, double& xmax) {
    xmax = HalfTurn(state.nXType);
    xmin = -xmax;
  };
  // Going to the end keeps the current width and ends it at half a turn. Going to the start begins
  // it at 0, not at minus half a turn. With a width of 90 degrees the range becomes 90..180 or
  // 0..90.
  flavour.edgeXRange = [](const PlotState& state, bool toEnd, double& xmin, double& xmax) {
    const double width = state.Xmax - state.Xmin;
    if (toEnd) {
      xmax = HalfTurn(state.nXType);
      xmin = xmax - width;
    } else {
      xmin = 0.0;
      xmax = width;
    }
  };
  return flavour;
}

}  // namespace kor
