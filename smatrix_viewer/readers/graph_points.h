#pragma once
// Collecting the points of one graph while a reader walks its file: the
// arrays grow with what the file really holds, and a reader that runs out
// of memory fails like one that meets a damaged file.

#include <complex>
#include <new>

#include "smatrix_viewer/readers/smatrix_graph.h"

namespace kor {

// Appends one point; false when there is no memory for it.
inline bool AppendPoint(SMatrixGraph& graph, double frequencyHz, std::complex<double> value) {
  try {
    graph.frequenciesHz.push_back(frequencyHz);
    graph.values.push_back(value);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The graph a failed read gives: no arrays, the count given.
inline SMatrixGraph FailedGraph(int count = -1) {
  SMatrixGraph graph;
  graph.count = count;
  return graph;
}

// The read succeeded when it has points; a graph of more points than an int
// counts is refused.
inline SMatrixGraph FinishedGraph(SMatrixGraph graph) {
  if (graph.frequenciesHz.empty() || graph.frequenciesHz.size() != graph.values.size() ||
      graph.frequenciesHz.size() > 0x7fffffffu)
    return FailedGraph();
  graph.count = static_cast<int>(graph.frequenciesHz.size());
  return graph;
}

}  // namespace kor
