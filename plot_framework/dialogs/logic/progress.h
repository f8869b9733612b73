#pragma once
// What the progress display of a reload (dialog 104) reads and shows. The
// user-interface thread fills CalculationProgress and sets busy before the
// reloading thread starts; that thread clears busy as its last action. The
// display polls it every 100 ms and closes at the first poll that finds it
// clear. Everything it reads is atomic: a stale value only shows an older
// progress.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "plot_framework/lists/file_graph_loader.h"

namespace kor {

struct CalculationProgress {
  std::atomic<bool> busy{false};
  std::atomic<int64_t> startSeconds{0};  // when the calculation started
  // The document's progress; borrowed, set before the reload starts.
  const LoadProgress* load = nullptr;
  // Set to 1 by "Stop" to end the reload early; null: the reload cannot be
  // stopped and the display has no "Stop".
  std::atomic<int>* stopFlag = nullptr;
};

struct ProgressTexts {
  std::string currentPercent;  // of the graph being computed
  std::string totalPercent;    // over all graphs
  std::string elapsed;
  int patternNumber = 1;  // 1-based
  int patternCount = 1;
  int emitterCount = 0;
  int currentBar = 0;  // 0 to 100
  int totalBar = 0;
};

// Graph index of count at percent done: "%#5.3lg%%" of percent and of
// (percent + index x 100) / count, the bars truncated to integers.
ProgressTexts FormatProgress(double percent, int index, int count, int emitters,
                             int64_t elapsedSeconds);

// Up to a minute "%2d", up to an hour "%2d:%2d", above "%2d:%2d:%2d".
std::string ElapsedText(int64_t seconds);

// One poll: the texts, or nullopt when there is nothing to show yet (no
// progress, no graphs, or an index outside them).
std::optional<ProgressTexts> ReadProgress(const CalculationProgress& progress, int64_t nowSeconds);

}  // namespace kor
