#pragma once
// A calculation host that records every call, for tests. Calls may come
// from the calculation's worker threads: the lists are guarded, and read
// only after the calculation has ended.

#include <mutex>
#include <string>
#include <vector>

#include "solver/core/host/calculation_host.h"

using namespace kor;
using namespace kor::core;

namespace kor::core::testing {

class RecordingHost : public CalculationHost {
 public:
  void StatusPane0(const std::string& text) override { Add(pane0, text); }
  void StatusPane1(const std::string& text) override { Add(pane1, text); }
  void StatusPane2(const std::string& text) override { Add(pane2, text); }
  void ConsoleLine(const std::string& text) override { Add(console, text); }
  void SetLastRunMessage(const std::string& text) override { Add(lastRun, text); }
  void PlayMelody(const std::vector<int>& melody) override {
    std::lock_guard<std::mutex> lock(mutex_);
    melodies.push_back(melody);
  }
  void StartFieldViewer() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++viewerRequests;
  }

  bool Pane1Has(const std::string& text) const {
    for (const auto& t : pane1)
      if (t == text) return true;
    return false;
  }

  std::vector<std::string> pane0, pane1, pane2, console, lastRun;
  std::vector<std::vector<int>> melodies;
  int viewerRequests = 0;

 private:
  void Add(std::vector<std::string>& list, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    list.push_back(text);
  }
  std::mutex mutex_;
};

}  // namespace kor::core::testing
