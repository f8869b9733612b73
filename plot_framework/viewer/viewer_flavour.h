#pragma once
// All that a program drawing graph lists gives the plot framework, in one
// record: how its lists are read and written, how its plot maps and labels
// the graphs, and what its dialogs show and edit. Each fact is in one part.

#include <functional>

#include "plot_framework/lists/graph_list_document.h"
#include "plot_framework/lists/graph_list_flavour.h"
#include "plot_framework/plot/plot_flavour.h"
#include "plot_framework/viewer/dialog_flavour.h"

namespace kor {

struct ViewerFlavour {
  GraphListFlavour list;
  // The plot of a document of this list flavour (KORPLOT's Home and End
  // look at the document's graphs).
  std::function<PlotFlavour(const GraphListDocument& document)> plot;
  DialogFlavour dialogs;
};

}  // namespace kor
