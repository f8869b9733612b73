/*
 * Assembles KORLOBE's viewer flavour: a list flavour whose loader factory makes a new
 * EmitterPatternLoader on each call, a pattern plot flavour that ignores the document, and the
 * dialog flavour.
 */
#include "graph_viewer/korlobe/korlobe_viewer_flavour.h"

#include "graph_viewer/flavour/korlobe_flavour.h"
#include "graph_viewer/flavour/pattern_plot_flavour.h"
#include "graph_viewer/korlobe/emitter_pattern_loader.h"
#include "graph_viewer/korlobe/korlobe_dialogs.h"

namespace kor {

ViewerFlavour KorlobeViewerFlavour() {
  ViewerFlavour flavour;
  flavour.list = KorlobeFlavour([] { return std::make_unique<EmitterPatternLoader>(); });
  flavour.plot = [](const GraphListDocument&) { return PatternPlotFlavour(); };
  flavour.dialogs = KorlobeDialogFlavour();
  return flavour;
}

}  // namespace kor
