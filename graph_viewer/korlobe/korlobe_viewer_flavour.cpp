#include "graph_viewer/korlobe/korlobe_viewer_flavour.h"

#include "graph_viewer/korlobe/emitter_pattern_loader.h"
#include "graph_viewer/korlobe/korlobe_dialogs.h"
#include "plot_framework/lists/korlobe_flavour.h"

namespace kor {

ViewerFlavour KorlobeViewerFlavour() {
  ViewerFlavour flavour;
  flavour.list = KorlobeFlavour([] { return std::make_unique<EmitterPatternLoader>(); });
  flavour.plot = [](const GraphListDocument&) { return PatternPlotFlavour(); };
  flavour.dialogs = KorlobeDialogFlavour();
  return flavour;
}

}  // namespace kor
