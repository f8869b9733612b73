#include "smatrix_viewer/readers/smatrix_graph.h"

namespace kor {

SMatrixGraph ReadSMatrixGraph(SMatrixElement& element, const std::string& path) {
  // Each reader gets the numbers as the one before left them.
  SMatrixGraph graph = ReadBinarySMatrixGraph(element, path);
  if (graph.count >= 1) return graph;
  graph = ReadExcitationGraph(element, path);
  if (graph.count >= 1) return graph;
  return ReadWavePortGraph(element, path);
}

}  // namespace kor
