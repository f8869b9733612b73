#pragma once
// A graph whose loader only reports figures, as a computed pattern does:
// for tests of what a flavour makes of a pattern's values and figures.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plot_framework/lists/file_graph_loader.h"
#include "plot_framework/lists/graph_record.h"

namespace kor::test_support {

class FiguresLoader : public FileGraphLoader {
 public:
  explicit FiguresLoader(GraphFigures figures) : figures_(figures) {}
  GraphPoints Load(const std::string&, const GraphNumbers&, const GraphRange&,
                   LoadProgress&) override {
    return {};
  }
  GraphPoints Recompute(const GraphNumbers&, const GraphRange&) override { return {}; }
  GraphFigures Figures() const override { return figures_; }

 private:
  GraphFigures figures_;
};

inline GraphRecord PatternGraph(std::vector<double> x, std::vector<double> y,
                                double normalization = 1) {
  GraphRecord graph;
  graph.XValues = std::move(x);
  for (double v : y) graph.YValues.push_back({v, 0.0});
  GraphFigures figures;
  figures.normalization = normalization;
  figures.knd = 100;
  figures.kip = 0.5;
  graph.Loader = std::make_unique<FiguresLoader>(figures);
  return graph;
}

}  // namespace kor::test_support
