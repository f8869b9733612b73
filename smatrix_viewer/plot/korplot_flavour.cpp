/*
 * Fills a GraphListFlavour with KORPLOT's fixed list settings and moves the given loader factory
 * into it.
 */
#include "smatrix_viewer/plot/korplot_flavour.h"

namespace kor {

GraphListFlavour KorplotFlavour(std::function<std::unique_ptr<FileGraphLoader>()> makeLoader) {
  GraphListFlavour flavour;
  flavour.signature = "#KORPLOT";
  flavour.listExtension = "soc";
  flavour.spareExtension = "$OC";
  flavour.files = {&platform::files::kPlotListMade, &platform::files::kPlotSpareList,
                   &platform::files::kPlotNewList, &platform::files::kPlotListSaveAs};
  flavour.dataHeaderLine3 = "!Data file for draw S-matrix graphics";
  flavour.dataHeaderLine4 = "!SFileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2";
  // This order fixes the extras indices: the factor sits at kXUnitFactorExtra 0 and the name at
  // kXUnitNameExtra 1.
  flavour.extraKeys = {{"#dXAxiesUnit", false}, {"#dXAxiesName", true}};
  flavour.refuseDoubleBraces = true;
  flavour.newListCarriesKeys = true;
  flavour.defaults.DrawPoint = 1;
  // Gives the default block one extra per key, so both indices exist in a new list.
  flavour.defaults.extras.resize(flavour.extraKeys.size());
  flavour.makeLoader = std::move(makeLoader);
  return flavour;
}

}  // namespace kor
