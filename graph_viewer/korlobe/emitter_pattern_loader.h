#pragma once
// The graph loader of KORLOBE's lists: one pattern engine per graph reads
// the emitter file, computes the pattern over the plot's X range and keeps
// it (with its result files) for later range changes.

#include <atomic>
#include <memory>

#include "graph_viewer/pattern_array.h"
#include "plot_framework/lists/file_graph_loader.h"

namespace kor {

class EmitterPatternLoader : public FileGraphLoader {
 public:
  EmitterPatternLoader();

  GraphPoints Load(const std::string& path, const GraphNumbers& numbers, const GraphRange& range,
                   LoadProgress& progress) override;
  GraphPoints Recompute(const GraphNumbers& numbers, const GraphRange& range) override;
  GraphFigures Figures() const override;
  int ProgressPercent() const override;
  int EmitterCount() const override;
  void RestoreRemovedFiles() override;
  std::string FileFailureText() const override;

 private:
  GraphPoints Points() const;

  std::unique_ptr<c2DArray> pattern_;
  // Published once the emitter file is read, for the progress display on
  // the user-interface thread (the pattern itself is not shared).
  std::atomic<int> emitterCount_{0};
};

}  // namespace kor
