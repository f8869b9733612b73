#pragma once
// One file graph of an S-matrix list (or one bracketed file of an expression
// graph): the name as the list writes it, with an optional element override
// in front, read into the graph's points and numbers.

#include <functional>
#include <string>

#include "smatrix_viewer/readers/smatrix_graph.h"

namespace kor {

// Longest path of a data file that is read.
inline constexpr size_t kMaxSMatrixDataPath = 9983;

// The path to read for a data-file name, resolved by the list's rules
// against its folder; empty when the name names no file here. It gets the
// name behind any override, so that an absolute name stays absolute behind
// one.
using DataNameResolver = std::function<std::string(const std::string& fileName)>;

struct FileGraphLoad {
  SMatrixGraph graph;
  // The numbers the graph keeps: the ones the reader settled on after a
  // successful read (an override included), else the graph's own.
  SMatrixElement element;
  std::string dataPath;   // the resolved path, the graph's DataPath
  std::string errorName;  // the graph's new name after a failure; empty on success
};

// Requires: resolve is set.
FileGraphLoad LoadFileGraph(const std::string& nameAsWritten, const SMatrixElement& graphElement,
                            const DataNameResolver& resolve);

}  // namespace kor
