/*
 * Takes the graph's own loader first, then the last item loader; otherwise value-initialized
 * figures.
 */
#include "plot_framework/plot/graph_figures.h"

namespace kor {

GraphFigures FiguresOf(const GraphRecord& graph) {
  if (graph.Loader) return graph.Loader->Figures();
  if (!graph.ItemLoaders.empty() && graph.ItemLoaders.back())
    return graph.ItemLoaders.back()->Figures();
  return {};
}

}  // namespace kor
