#pragma once
// A loader that reports a fixed share done and emitter count, as one in the
// middle of computing a pattern does, for the tests of the progress display.

#include "plot_framework/lists/file_graph_loader.h"

namespace progress_fixture {

class FixedProgressLoader : public kor::FileGraphLoader {
 public:
  FixedProgressLoader(int percent, int emitters) : percent_(percent), emitters_(emitters) {}
  kor::GraphPoints Load(const std::string&, const kor::GraphNumbers&, const kor::GraphRange&,
                        kor::LoadProgress&) override {
    return {};
  }
  kor::GraphPoints Recompute(const kor::GraphNumbers&, const kor::GraphRange&) override {
    return {};
  }
  int ProgressPercent() const override { return percent_; }
  int EmitterCount() const override { return emitters_; }

 private:
  int percent_;
  int emitters_;
};

}  // namespace progress_fixture
