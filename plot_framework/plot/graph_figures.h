#pragma once
// The figures a graph shows besides its points, wherever they come from.

#include "plot_framework/lists/graph_record.h"

namespace kor {

// The figures of a file graph's loader, or of the last file of an expression
// graph; zeros when the graph has no loader.
GraphFigures FiguresOf(const GraphRecord& graph);

}  // namespace kor
