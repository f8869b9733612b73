#pragma once
// The S-matrix readers as the list document's loader: a file graph (or one
// file of an expression graph) is one element of an S-matrix against
// frequency in hertz. The readers clamp the element numbers themselves; the
// document keeps the clamped numbers only after a successful read.

#include "plot_framework/lists/file_graph_loader.h"
#include "plot_framework/lists/graph_list_flavour.h"

namespace kor {

class SMatrixGraphLoader : public FileGraphLoader {
 public:
  GraphPoints Load(const std::string& path, const GraphNumbers& numbers, const GraphRange& range,
                   LoadProgress& progress) override;
  // The points do not depend on the X range: those of the last load.
  GraphPoints Recompute(const GraphNumbers& numbers, const GraphRange& range) override;

 private:
  GraphPoints last_;
};

// KORPLOT's list flavour with the S-matrix readers as its loader and the
// element override "*i1;m1;i2;m2;*" in front of a data-file name.
GraphListFlavour SMatrixListFlavour();

}  // namespace kor
