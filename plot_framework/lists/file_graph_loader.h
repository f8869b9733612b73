#pragma once
// FileGraphLoader: what a graph-list document needs from the program that
// reads its data files. The document makes one loader per file graph (and
// one per file of an expression graph) through its flavour, keeps it as long
// as the graph, and asks it for the graph's points: at a full reload from the
// file, at a range change without re-reading it. A pattern loader keeps the
// computed pattern (and its result files) alive in between.

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "plot_framework/expressions/complex_value.h"
#include "plot_framework/lists/graph_line.h"

namespace kor {

// The X range of the plot as the parameter block holds it.
struct GraphRange {
  double xmin = 1.0;
  double xmax = 10.0;
  int xType = 0;  // the X axis type code (1: degrees)
};

struct GraphPoints {
  std::vector<double> x;
  std::vector<ComplexValue> y;
  // The data file's own error text when it could not be read (the pattern's
  // text for emitter files); empty when there is none.
  std::string errorText;
  double frequencyHz = 0.0;  // 0 when the data carry none
  // Numbers the loader settled on (a reader that clamps them itself); a
  // successful read stores them into the graph.
  std::optional<GraphNumbers> numbers;
};

// What a pattern graph shows besides its points; all 0 for other data.
struct GraphFigures {
  double knd = 0.0;
  double kip = 0.0;  // the emitted power for large arrays
  double normalization = 0.0;
  bool largeArray = false;
};

class FileGraphLoader;

// Progress of a full reload, read by the progress display on the
// user-interface thread while the reloading thread writes it. loader is the
// one computing now (null between graphs); it stays alive until the reload's
// graph set is released on the user-interface thread.
struct LoadProgress {
  std::atomic<int> index{0};
  std::atomic<int> count{0};
  std::atomic<const FileGraphLoader*> loader{nullptr};
};

class FileGraphLoader {
 public:
  virtual ~FileGraphLoader() = default;
  // Reads path and computes the graph's points over range. numbers are the
  // graph's numbers after the flavour's clamps. Points empty on failure.
  virtual GraphPoints Load(const std::string& path, const GraphNumbers& numbers,
                           const GraphRange& range, LoadProgress& progress) = 0;
  // The points over a new range without reading the file again; empty when
  // the last load failed or the data cannot be recomputed.
  virtual GraphPoints Recompute(const GraphNumbers& numbers, const GraphRange& range) = 0;
  virtual GraphFigures Figures() const { return {}; }
  // Share of the current load done, 0..100; may be called from another
  // thread while Load runs.
  virtual int ProgressPercent() const { return 0; }
  // Emitters of the data being computed (0 while unknown or failed), for the
  // progress display; may be called from another thread while Load runs.
  virtual int EmitterCount() const { return 0; }
  // Writes again the files the loader keeps beside the data (a pattern's
  // result and cache) when someone removed them, as another window on the
  // same list does when it closes. Called between loads.
  virtual void RestoreRemovedFiles() {}
  // Why a file the loader keeps beside the data (a pattern's result file)
  // could not be written at the last load or range change, with the reason;
  // empty when it was. The points stand all the same.
  virtual std::string FileFailureText() const { return {}; }
};

}  // namespace kor
