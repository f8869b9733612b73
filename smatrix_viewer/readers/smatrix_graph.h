#pragma once
// One element of an S-matrix against frequency, read from the solvers'
// binary files or from two text exports of other tools (the excitation-map
// text and the WavePort table). The file kind is recognised by content only.

#include <complex>
#include <string>
#include <vector>

namespace kor {

// S(Input1, Mod1; Input2, Mod2): row port-mode (Input1, Mod1), column
// port-mode (Input2, Mod2), all counted from 1.
struct SMatrixElement {
  int Input1 = 1;
  int Mod1 = 1;
  int Input2 = 1;
  int Mod2 = 1;
  friend bool operator==(const SMatrixElement&, const SMatrixElement&) = default;
};

// What a read gives a graph. count is the number of points on success (1 or
// more, the size of both arrays); 0 or -1 on failure, both arrays empty.
struct SMatrixGraph {
  int count = -1;
  // Hz for the binary file and the excitation-map text; the WavePort
  // table's number as the file has it, used as Hz all the same.
  std::vector<double> frequenciesHz;
  std::vector<std::complex<double>> values;
  // Why a read failed, where the reader can say more than that it did.
  std::string errorText;
};

// The readers clamp the element into the range the file offers, in place,
// as far as they get; a caller keeps the clamped numbers only when the read
// succeeds.
SMatrixGraph ReadBinarySMatrixGraph(SMatrixElement& element, const std::string& path);
SMatrixGraph ReadExcitationGraph(SMatrixElement& element, const std::string& path);
SMatrixGraph ReadWavePortGraph(SMatrixElement& element, const std::string& path);

// Binary, then excitation-map text, then WavePort table: the first result
// with at least one point, else the failure of the last.
SMatrixGraph ReadSMatrixGraph(SMatrixElement& element, const std::string& path);

}  // namespace kor
