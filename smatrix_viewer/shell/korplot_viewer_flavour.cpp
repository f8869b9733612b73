/*
 * Builds KORPLOT's ViewerFlavour from the S-matrix list flavour, the S-matrix plot factory and
 * KORPLOT's dialogs.
 */
#include "smatrix_viewer/shell/korplot_viewer_flavour.h"

#include "smatrix_viewer/plot/smatrix_graph_loader.h"
#include "smatrix_viewer/plot/smatrix_plot_flavour.h"
#include "smatrix_viewer/shell/korplot_dialogs.h"

namespace kor {

ViewerFlavour KorplotViewerFlavour() {
  ViewerFlavour flavour;
  flavour.list = SMatrixListFlavour();
  // The function itself is stored here; MakeView calls it once for each list.
  flavour.plot = SMatrixPlotFlavour;
  flavour.dialogs = KorplotDialogFlavour();
  return flavour;
}

}  // namespace kor
