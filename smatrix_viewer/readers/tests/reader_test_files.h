#pragma once
// Files of the S-matrix reader tests: binary images from the independent
// test encoder of the S-matrix library's tests, text files written as given.

#include <complex>
#include <string>
#include <vector>

#include "foundation/smatrix/tests/smatrix_test_files.h"
#include "foundation/smatrix/tests/smatrix_test_image.h"

namespace reader_test {

// Entry k of a record's matrix holds (tag * 1000 + k, -(tag * 1000 + k)), so
// that a value names its record and its position.
inline std::complex<double> Entry(int tag, int position) {
  const double v = tag * 1000.0 + position;
  return {v, -v};
}

inline smatrix_test::Record MakeRecord(double frequencyHz, std::vector<int> modes, int dimension,
                                       int tag) {
  smatrix_test::Record record{frequencyHz, std::move(modes), dimension, {}};
  for (int k = 0; k < dimension * dimension; ++k) record.matrix.push_back(Entry(tag, k));
  return record;
}

// A file as the solvers write it: one port entry, an index of 100 entries.
inline std::string BinaryImage(const std::vector<smatrix_test::Record>& records) {
  smatrix_test::PortEntry entry{"KORSIG signal viewer tool ", "two.s", {0, 0, 0}};
  return smatrix_test::BuildImage({entry}, records, 100, "KOR SMatrix 1.02", std::string(50, 'p'))
      .bytes;
}

inline std::string WriteFile(const std::string& dir, const std::string& name,
                             const std::string& bytes) {
  const std::string path = dir + "/" + name;
  smatrix_test::WriteBytes(path, bytes);
  return path;
}

}  // namespace reader_test
