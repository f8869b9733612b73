/*
 * Adapts ReadSMatrixGraph to the FileGraphLoader interface. Load reads one element of a file,
 * turns its complex values into the document's point type and keeps a copy, which Recompute
 * returns unchanged. SMatrixListFlavour adds the parser for the element-override prefix.
 */
#include "smatrix_viewer/plot/smatrix_graph_loader.h"

#include <new>

#include "smatrix_viewer/plot/korplot_flavour.h"
#include "smatrix_viewer/readers/element_override.h"
#include "smatrix_viewer/readers/smatrix_graph.h"

namespace kor {

namespace {
SMatrixElement ElementOf(const GraphNumbers& n) {
  return {n.Input1, n.Mod1, n.Input2, n.Mod2};
}
}  // namespace

GraphPoints SMatrixGraphLoader::Load(const std::string& path, const GraphNumbers& numbers,
                                     const GraphRange&, LoadProgress&) {
  // Cleared first so that after any failed load Recompute returns no points.
  last_ = {};
  SMatrixElement element = ElementOf(numbers);
  SMatrixGraph graph = ReadSMatrixGraph(element, path);
  if (graph.count < 1) {
    GraphPoints failed;
    failed.errorText = graph.errorText;
    return failed;
  }
  try {
    last_.x = std::move(graph.frequenciesHz);
    last_.y.reserve(graph.values.size());
    for (const std::complex<double>& s : graph.values) last_.y.push_back({s.real(), s.imag()});
  } catch (const std::bad_alloc&) {
    last_ = {};
    return {};
  }
  last_.numbers = GraphNumbers{element.Input1, element.Mod1, element.Input2, element.Mod2};
  return last_;
}

GraphPoints SMatrixGraphLoader::Recompute(const GraphNumbers&, const GraphRange&) {
  return last_;
}

GraphListFlavour SMatrixListFlavour() {
  GraphListFlavour flavour = KorplotFlavour([] { return std::make_unique<SMatrixGraphLoader>(); });
  // The element starts from the graph's current numbers and is written back into them; the
  // returned count is the length of the name in front of the file name, name.size() minus the
  // rest's size.
  flavour.numberPrefix = [](const std::string& name, GraphNumbers& numbers) {
    SMatrixElement element = ElementOf(numbers);
    const std::string fileName = ParseElementOverride(name, element);
    numbers = {element.Input1, element.Mod1, element.Input2, element.Mod2};
    return name.size() - fileName.size();
  };
  return flavour;
}

}  // namespace kor
