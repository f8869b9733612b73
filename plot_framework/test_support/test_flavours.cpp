/*
 * Builds the test flavours declared alongside. The two list flavours fill a GraphListFlavour's
 * signature, extensions, file set and header lines, and pass the caller's loader factory on. The
 * plot flavour's lambdas map X between radians and degrees, and map Y through the pattern's
 * normalization. They also derive the full, Home and End X ranges from the same half-turn.
 */
#include "plot_framework/test_support/test_flavours.h"

#include <cmath>

#include "foundation/numbers/truncated_pi.h"

namespace kor::test_support {

namespace {

// Applied to each graph's numbers. Input2 is forced to 1 whatever it was. Input1 only gets a
// floor, Mod1 only a ceiling, and Mod2 both, so Mod1 = 1.5 becomes 1 and Mod2 = -0.2 becomes 0.
void ClampNumbers(GraphNumbers& n) {
  if (n.Input1 < 1) n.Input1 = 1;
  n.Input2 = 1;
  if (n.Mod2 < 0) n.Mod2 = 0;
  if (n.Mod1 > 1) n.Mod1 = 1;
  if (n.Mod2 > 1) n.Mod2 = 1;
}

// Gives the half-turn in degrees for X type 1 and in radians for any other type, so the degree
// conversion and the X ranges share one end value.
double HalfTurn(int xType) {
  return xType == 1 ? 180.0 : kPiTruncated;
}

}  // namespace

GraphListFlavour AngleListFlavour(MakeLoader makeLoader) {
  GraphListFlavour flavour;
  flavour.signature = "#ANGLELIST";
  flavour.listExtension = "agl";
  flavour.spareExtension = "$gl";
  // Lists written as KORLOBE writes its own.
  flavour.files = {&platform::files::kLobeListMade, &platform::files::kLobeSpareList,
                   &platform::files::kLobeNewList, &platform::files::kLobeListSaveAs};
  flavour.dataHeaderLine3 = "!Graph list of the tests";
  flavour.dataHeaderLine4 = "!FileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2";
  flavour.refused = RefusedDataKind{
      "sig", "%s is a document of the signal viewer, not of this one - open it there"};
  flavour.clampNumbers = ClampNumbers;
  flavour.makeLoader = std::move(makeLoader);
  return flavour;
}

GraphListFlavour KeyedListFlavour(MakeLoader makeLoader) {
  GraphListFlavour flavour;
  flavour.signature = "#KEYEDLIST";
  flavour.listExtension = "kyd";
  flavour.spareExtension = "$YD";
  // Lists written as KORPLOT writes its own.
  flavour.files = {&platform::files::kPlotListMade, &platform::files::kPlotSpareList,
                   &platform::files::kPlotNewList, &platform::files::kPlotListSaveAs};
  flavour.dataHeaderLine3 = "!Keyed graph list of the tests";
  flavour.dataHeaderLine4 = "!KeyedFileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2";
  flavour.extraKeys = {{"#XUnitFactor", false}, {"#XUnitName", true}};
  flavour.refuseDoubleBraces = true;
  flavour.newListCarriesKeys = true;
  flavour.defaults.DrawPoint = 1;
  // Gives the default graph one extra value per extra key, so a new graph carries as many extras
  // as the flavour has keys, two here.
  flavour.defaults.extras.resize(flavour.extraKeys.size());
  flavour.makeLoader = std::move(makeLoader);
  return flavour;
}

PlotFlavour AnglePlotFlavour() {
  PlotFlavour flavour;
  flavour.xTypes = {{0, "Radians"}, {1, "Degrees"}};
  flavour.yTypes = {{0, "Amplitude"}, {1, "Amplitude dB"}, {2, "Amplitude"}, {3, "Amplitude dB"}};
  // The last argument is ignored. Dividing by the same truncated value HalfTurn uses makes radians
  // and degrees agree on the half-turn.
  flavour.worldX = [](int xType, double x, int) {
    return xType == 1 ? x * 180.0 / kPiTruncated : x;
  };
  flavour.worldY = [](GraphRecord& graph, const GraphFigures& figures, int j, int yType, int,
                      double) {
    // Only the real part of the sample is read, and type 2 falls through to the raw y. With
    // normalization 2 and y = 0.5, type 0 gives 1 and type 1 gives 20·log10(1) = 0.
    const double y = graph.YValues[static_cast<size_t>(j)].re;
    switch (yType) {
      case 0:
        return figures.normalization * y;
      case 1:
        return 20.0 * std::log10(figures.normalization * y);
      case 3:
        return 20.0 * std::log10(y);
      default:
        return y;
    }
  };
  flavour.legend = [](const GraphRecord& graph, const GraphFigures&) {
    return "- " + graph.GraphicsName;
  };
  flavour.fullXRange = [](const PlotState& state, double& xmin, double& xmax) {
    xmax = HalfTurn(state.nXType);
    xmin = -xmax;
  };
  // Keeps the shown width and moves the window to an edge. In degrees with Xmin -30 and Xmax 60
  // the width is 90, so End gives 90..180 and Home gives 0..90.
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

}  // namespace kor::test_support
