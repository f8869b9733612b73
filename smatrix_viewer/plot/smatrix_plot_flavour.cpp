/*
 * Builds KORPLOT's PlotFlavour from small functions: axis-type tables, a world Y that turns S
 * values or expressions into the chosen characteristic, a rounding mode per characteristic, a
 * legend, and the Home/End and logical-point builders. Points never computed travel as a NaN world
 * Y from SMatrixWorldY into ClippedLogicalPoints, which breaks the line there. Every other
 * undefined value is made infinite so that NaN keeps that one meaning. The X units are rebuilt
 * from the list's extras each time Follow or edgeXRange runs.
 */
#include "smatrix_viewer/plot/smatrix_plot_flavour.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "platform/c_locale.h"
#include "plot_framework/plot/clipped_line.h"
#include "plot_framework/plot/plot_mapping.h"
#include "smatrix_viewer/characteristics/characteristic.h"
#include "smatrix_viewer/characteristics/x_range_commands.h"
#include "smatrix_viewer/plot/korplot_flavour.h"

namespace kor {

namespace {

// VSWR and any kind not listed fall through to EvaluateVswr.
double ExpressionValue(CKORGrExpression& expression, ExpressionKind kind, int j) {
  switch (kind) {
    case ExpressionKind::kLossDb:
      return expression.EvaluateLossDb(j);
    case ExpressionKind::kModulus:
      return expression.EvaluateModulus(j);
    case ExpressionKind::kPhaseRad:
      return expression.EvaluatePhaseRad(j);
    case ExpressionKind::kPhaseDeg:
      return expression.EvaluatePhaseDeg(j);
    case ExpressionKind::kPhaseRadWrapped:
      return expression.EvaluatePhaseRadWrapped(j);
    case ExpressionKind::kPhaseDegWrapped:
      return expression.EvaluatePhaseDegWrapped(j);
    case ExpressionKind::kVswr:
      break;
  }
  return expression.EvaluateVswr(j);
}

// The frequencies of the computed points of the visible graphs, for Home
// and End.
std::vector<std::vector<double>> ShownFrequencies(const GraphListDocument& document) {
  std::vector<std::vector<double>> shown;
  for (int i = 0; i < document.GraphCount(); ++i) {
    const GraphRecord& graph = document.Graph(i);
    if (!graph.DrawFlag) continue;
    // One entry per drawn graph, even when it has no computed point; EdgeFrequency passes over the
    // empty entries.
    std::vector<double>& frequencies = shown.emplace_back();
    for (size_t j = 0; j < graph.XValues.size(); ++j)
      if (IsComputedPoint(graph, j)) frequencies.push_back(graph.XValues[j]);
  }
  return shown;
}

// The units with the user unit the list keeps.
SMatrixXUnits UnitsOf(const ParameterBlock& parameters) {
  SMatrixXUnits units;
  // A block without both extras, such as the empty one used at construction, keeps the user unit
  // at factor 0 with no name.
  if (parameters.extras.size() > kXUnitNameExtra) {
    units.SetUserUnit(parameters.extras[kXUnitFactorExtra].number,
                      parameters.extras[kXUnitNameExtra].text);
  }
  return units;
}

void Follow(const ParameterBlock& parameters, PlotFlavour& flavour) {
  const SMatrixXUnits units = UnitsOf(parameters);
  flavour.xTypes = SMatrixXTypes(units);
  // units is captured by value, so world X keeps the unit the parameters had when Follow last ran;
  // the third argument is not used.
  flavour.worldX = [units](int xType, double x, int) { return units.WorldX(xType, x); };
}

}  // namespace

AxisTypeTable SMatrixXTypes(const SMatrixXUnits& units) {
  AxisTypeTable table;
  // Codes 0 to kUserXUnitCode inclusive, five entries in code order.
  for (int code = 0; code <= kUserXUnitCode; ++code) table.push_back({code, units.Name(code)});
  return table;
}

AxisTypeTable SMatrixYTypeTable() {
  AxisTypeTable table;
  for (const YTypeEntry& entry : SMatrixYTypes()) table.push_back({entry.code, entry.name});
  return table;
}

namespace {
// The S value at j of the graph, or of any file of its expression, is one
// that test holds for.
bool AnyValueAt(const GraphRecord& graph, size_t j, bool (*test)(std::complex<double>)) {
  // A missing array, or one too short to reach j, counts as not holding the test.
  const auto holds = [j, test](const std::vector<ComplexValue>* values) {
    return values && j < values->size() && test({(*values)[j].re, (*values)[j].im});
  };
  // An expression graph is judged only by its files' arrays, never by its own YValues.
  if (!graph.Expression) return holds(&graph.YValues);
  for (int i = 0; i < graph.Expression->GetFileCount(); ++i)
    if (holds(graph.Expression->GetYArray(i))) return true;
  return false;
}

bool HasNaNPart(std::complex<double> s) {
  return std::isnan(s.real()) || std::isnan(s.imag());
}
}  // namespace

// So a point past the end of every array counts as computed.
bool IsComputedPoint(const GraphRecord& graph, size_t j) {
  return !AnyValueAt(graph, j, IsNotComputed);
}

double SMatrixWorldY(GraphRecord& graph, int j, int yCode, int xCode) {
  const size_t at = static_cast<size_t>(j);
  // The not-computed test runs first, so a point with the mark in any file gives NaN even if
  // another file has a NaN part.
  if (!IsComputedPoint(graph, at)) return std::numeric_limits<double>::quiet_NaN();
  // The characteristics of such a value may be finite (|NaN + 0i| = 0).
  if (AnyValueAt(graph, at, HasNaNPart)) return std::numeric_limits<double>::infinity();
  double value;
  if (graph.Expression) {
    value = ExpressionValue(*graph.Expression, ExpressionKindFor(yCode, xCode), j);
  } else {
    const ComplexValue& s = graph.YValues[at];
    value = CharacteristicValue(SMatrixYType(yCode).characteristic, {s.re, s.im});
  }
  // Not a number stays the mark of a point never computed.
  return std::isnan(value) ? std::numeric_limits<double>::infinity() : value;
}

// Expression graphs map by ExpressionKind and file graphs by Characteristic; in both, VSWR and any
// unlisted value give kVswr.
RoundingCarry SMatrixRoundingCarry(const GraphRecord& graph, int yCode, int xCode) {
  if (graph.Expression) {
    switch (ExpressionKindFor(yCode, xCode)) {
      case ExpressionKind::kLossDb:
        return RoundingCarry::kDecibel;
      case ExpressionKind::kModulus:
        return RoundingCarry::kProportional;
      case ExpressionKind::kPhaseRad:
      case ExpressionKind::kPhaseRadWrapped:
        return RoundingCarry::kPhaseRadians;
      case ExpressionKind::kPhaseDeg:
      case ExpressionKind::kPhaseDegWrapped:
        return RoundingCarry::kPhaseDegrees;
      case ExpressionKind::kVswr:
        break;
    }
    return RoundingCarry::kVswr;
  }
  switch (SMatrixYType(yCode).characteristic) {
    case Characteristic::kLossDb:
      return RoundingCarry::kDecibel;
    case Characteristic::kModulus:
      return RoundingCarry::kProportional;
    case Characteristic::kPhaseRad:
      return RoundingCarry::kPhaseRadians;
    case Characteristic::kPhaseDeg:
      return RoundingCarry::kPhaseDegrees;
    case Characteristic::kVswr:
      break;
  }
  return RoundingCarry::kVswr;
}

std::string SMatrixLegend(const GraphRecord& graph) {
  std::string legend = platform::FormatC("- %s - %d %d %d %d", graph.GraphicsName.c_str(),
                                         graph.Input1, graph.Mod1, graph.Input2, graph.Mod2);
  bool anyComputed = false;
  // The loop stops at the first computed point; a graph with no X values never gets the suffix.
  for (size_t j = 0; j < graph.XValues.size() && !anyComputed; ++j)
    anyComputed = IsComputedPoint(graph, j);
  if (!graph.XValues.empty() && !anyComputed) legend += " - not computed";
  return legend;
}

std::vector<DrawnGraphPoints> ClippedLogicalPoints(const PlotState& state,
                                                   std::span<const GraphRecord> graphs,
                                                   std::vector<ViewGraphPoints>& points,
                                                   std::vector<int>& markerCounts) {
  // Both outputs are sized to points, so a hidden graph, or one past the end of graphs, keeps an
  // empty drawn entry and a marker count of 0.
  std::vector<DrawnGraphPoints> drawn(points.size());
  markerCounts.assign(points.size(), 0);
  for (size_t i = 0; i < points.size() && i < graphs.size(); ++i) {
    if (!graphs[i].DrawFlag) continue;
    ViewGraphPoints& view = points[i];
    const size_t n = std::min(view.world.size(), view.logical.size());
    ClippedLine line(state, drawn[i]);
    int shown = 0;
    for (size_t j = 0; j < n; ++j) {
      const WorldPoint& p = view.world[j];
      // Logical coordinates are written for every point, including the NaN ones.
      view.logical[j] = {ToLogicalX(state, p.x), ToLogicalY(state, p.y)};
      // A value never computed (not a number) gives no point, and the line
      // leaves a gap where it would be.
      if (std::isnan(p.y)) {
        line.Break();
        continue;
      }
      // Points off the X range keep their places among the markers' steps.
      line.Add(p, view.logical[j]);
      // The count is inclusive against [Xmin, Xmax]; points off the range are still added to the
      // line.
      if (state.Xmin <= p.x && p.x <= state.Xmax) ++shown;
    }
    markerCounts[i] = shown;
  }
  return drawn;
}

PlotFlavour SMatrixPlotFlavour(const GraphListDocument& document) {
  PlotFlavour flavour;
  flavour.reloadOnWorker = false;
  flavour.rangeRecomputes = false;
  flavour.typeStatusWithFrequency = false;
  // Sets the X types and world X for the default block before any list parameters arrive;
  // followParameters replaces them later.
  Follow(ParameterBlock{}, flavour);
  flavour.followParameters = Follow;
  flavour.yTypes = SMatrixYTypeTable();
  flavour.worldY = [](GraphRecord& graph, const GraphFigures&, int j, int yType, int xType,
                      double) { return SMatrixWorldY(graph, j, yType, xType); };
  flavour.yRounding = SMatrixRoundingCarry;
  flavour.legend = [](const GraphRecord& graph, const GraphFigures&) {
    return SMatrixLegend(graph);
  };
  // Automatic X takes the data's extent at the next transformation.
  flavour.fullXRange = [](const PlotState&, double&, double&) {};
  // Reads the document's parameters and graphs through the captured reference at the moment Home
  // or End runs.
  flavour.edgeXRange = [&document](const PlotState& state, bool toEnd, double& xmin, double& xmax) {
    const SMatrixXUnits units = UnitsOf(document.Parameters());
    const std::vector<std::vector<double>> computed = ShownFrequencies(document);
    const std::vector<std::span<const double>> shown(computed.begin(), computed.end());
    // A nonzero nAFlagX is passed as the automatic flag; the factor is that of the current X type.
    const std::optional<XRange> moved =
        toEnd ? EndXRange(state.nAFlagX != 0, shown, {state.Xmin, state.Xmax},
                          units.Factor(state.nXType))
              : HomeXRange(state.nAFlagX != 0, shown, {state.Xmin, state.Xmax},
                           units.Factor(state.nXType));
    // Without a moved range, xmin and xmax are left as they were.
    if (!moved) return;
    xmin = moved->min;
    xmax = moved->max;
  };
  flavour.buildLogicalPoints = ClippedLogicalPoints;
  flavour.addTitle = "Add *.s characteristics";
  flavour.addFilter = "Zalen S-matrix (*.s *.s2p *.s4p *.s6p *.s8p *.tab)";
  return flavour;
}

}  // namespace kor
