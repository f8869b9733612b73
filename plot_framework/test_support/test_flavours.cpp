#include "plot_framework/test_support/test_flavours.h"

#include <cmath>

#include "foundation/numbers/truncated_pi.h"

namespace kor::test_support {

namespace {

void ClampNumbers(GraphNumbers& n) {
  if (n.Input1 < 1) n.Input1 = 1;
  n.Input2 = 1;
  if (n.Mod2 < 0) n.Mod2 = 0;
  if (n.Mod1 > 1) n.Mod1 = 1;
  if (n.Mod2 > 1) n.Mod2 = 1;
}

double HalfTurn(int xType) {
  return xType == 1 ? 180.0 : kPiTruncated;
}

}  // namespace

GraphListFlavour AngleListFlavour(MakeLoader makeLoader) {
  GraphListFlavour flavour;
  flavour.signature = "#KORGROTS";
  flavour.listExtension = "dop";
  flavour.spareExtension = "$op";
  flavour.dataHeaderLine3 = "!Data file for draw graphics";
  flavour.dataHeaderLine4 = "!TFileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2";
  flavour.refused = RefusedDataKind{
      "tos", "%s is a document of KORSIG (signals), not of KORLOBE - open it in KORSIG"};
  flavour.clampNumbers = ClampNumbers;
  flavour.makeLoader = std::move(makeLoader);
  return flavour;
}

GraphListFlavour KeyedListFlavour(MakeLoader makeLoader) {
  GraphListFlavour flavour;
  flavour.signature = "#KORPLOT";
  flavour.listExtension = "soc";
  flavour.spareExtension = "$OC";
  flavour.dataHeaderLine3 = "!Data file for draw S-matrix graphics";
  flavour.dataHeaderLine4 = "!SFileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2";
  flavour.extraKeys = {{"#dXAxiesUnit", false}, {"#dXAxiesName", true}};
  flavour.refuseDoubleBraces = true;
  flavour.newListCarriesKeys = true;
  flavour.defaults.DrawPoint = 1;
  flavour.defaults.extras.resize(flavour.extraKeys.size());
  flavour.makeLoader = std::move(makeLoader);
  return flavour;
}

PlotFlavour AnglePlotFlavour() {
  PlotFlavour flavour;
  flavour.xTypes = {{0, "Angle radian"}, {1, "Angle degree"}};
  flavour.yTypes = {{0, "Pattern"}, {1, "Pattern dB"}, {2, "Pattern"}, {3, "Pattern dB"}};
  flavour.worldX = [](int xType, double x, int) {
    return xType == 1 ? x * 180.0 / kPiTruncated : x;
  };
  flavour.worldY = [](GraphRecord& graph, const GraphFigures& figures, int j, int yType, int,
                      double) {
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
