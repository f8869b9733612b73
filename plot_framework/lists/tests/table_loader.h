#pragma once
// A small data-file loader for the document tests: a file holds one Y value
// per line ("re im"); the points are spread evenly over the X range, as a
// pattern is computed over it. A first line "FAIL text" makes the file
// unreadable with that text. Each load records the numbers it was given.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/c_locale.h"
#include "platform/text_lines.h"
#include "plot_framework/lists/file_graph_loader.h"

using namespace kor;

struct LoaderLog {
  std::vector<std::string> paths;
  std::vector<GraphNumbers> numbers;
  std::vector<bool> shownAsCurrent;  // the progress named this loader
};

class TableLoader : public FileGraphLoader {
 public:
  explicit TableLoader(LoaderLog* log, bool clampsItself = false)
      : log_(log), clampsItself_(clampsItself) {}

  GraphPoints Load(const std::string& path, const GraphNumbers& numbers, const GraphRange& range,
                   LoadProgress& progress) override {
    if (log_) {
      log_->paths.push_back(path);
      log_->numbers.push_back(numbers);
      log_->shownAsCurrent.push_back(progress.loader.load() == this);
    }
    values_.clear();
    std::string text;
    GraphPoints points;
    if (!platform::ReadWholeFile(path, text)) {
      points.errorText = "Error when open input data file " + path;
      return points;
    }
    bool failed = false;
    platform::ForEachLine(text, [&](std::string_view line) {
      const std::string copy(line);
      if (copy.rfind("FAIL ", 0) == 0) {
        points.errorText = copy.substr(5);
        failed = true;
      }
      ComplexValue v;
      if (platform::SscanfC(copy.c_str(), "%lf %lf", &v.re, &v.im) == 2) values_.push_back(v);
    });
    if (failed) {
      values_.clear();
      return points;
    }
    points = Recompute(numbers, range);
    if (clampsItself_ && !values_.empty()) {
      // As a reader that takes element numbers of at least 1.
      GraphNumbers clamped = numbers;
      for (int* n : {&clamped.Input1, &clamped.Mod1, &clamped.Input2, &clamped.Mod2}) {
        if (*n < 1) *n = 1;
      }
      points.numbers = clamped;
    }
    return points;
  }

  GraphPoints Recompute(const GraphNumbers&, const GraphRange& range) override {
    GraphPoints points;
    const size_t n = values_.size();
    for (size_t k = 0; k < n; ++k) {
      const double t = n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 0.0;
      points.x.push_back(range.xmin + (range.xmax - range.xmin) * t);
      points.y.push_back(values_[k]);
    }
    points.frequencyHz = n > 0 ? 2.5e9 : 0.0;
    return points;
  }

 private:
  LoaderLog* log_;
  bool clampsItself_;
  std::vector<ComplexValue> values_;
};
