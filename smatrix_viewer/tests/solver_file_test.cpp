// The S-matrix file of a real solver run (one record at 10 GHz, the column
// of the driven port 1): every element the graph readers give is the matrix
// entry at (row - 1) * D + (column - 1), and its VSWR and loss are the
// textbook values of its modulus.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/smatrix/smatrix_file_reader.h"
#include "smatrix_viewer/characteristics/characteristic.h"
#include "smatrix_viewer/characteristics/x_units.h"
#include "smatrix_viewer/readers/load_file_graph.h"

using namespace kor;

namespace {

const std::string kFolder = KOR_SMATRIX_EXAMPLE_DIR;

TEST(SolverFile, EveryElementOfTheTwoPortAtTenGigahertz) {
  SMatrixFileContents file;
  ASSERT_EQ(file.Read(kFolder + "/waveguide_two_ports.s"), 0);
  ASSERT_EQ(file.recordCount(), 1);
  const int d = file.head(0).dimension;
  ASSERT_EQ(d, 2);
  SMatrixXUnits units;
  for (int row = 1; row <= 2; ++row) {
    for (int column = 1; column <= 2; ++column) {
      const std::string name =
          "*" + std::to_string(row) + ";1;" + std::to_string(column) + ";1;*waveguide_two_ports.s";
      const FileGraphLoad load = LoadFileGraph(
          name, {1, 1, 1, 1}, [](const std::string& fileName) { return kFolder + "/" + fileName; });
      ASSERT_EQ(load.graph.count, 1) << name;
      EXPECT_EQ(load.element, (SMatrixElement{row, 1, column, 1}));
      EXPECT_DOUBLE_EQ(units.WorldX(0, load.graph.frequenciesHz[0]), 10.0);
      const std::complex<double> s = file.matrix(0)[(row - 1) * d + (column - 1)];
      EXPECT_EQ(load.graph.values[0], s) << name;
      const double m = std::abs(s);
      if (std::fabs(m - 1) >= 1e-4) {
        const double vswr = (1 + m) / (1 - m);
        EXPECT_NEAR(CharacteristicValue(Characteristic::kVswr, s), vswr, 1e-12 * std::fabs(vswr));
      }
      if (m > 0) {
        EXPECT_NEAR(CharacteristicValue(Characteristic::kLossDb, s), -20 * std::log10(m), 1e-9);
      }
    }
  }
}

TEST(SolverFile, TheDrivenPortsReflectionIsAPassiveValue) {
  // A line with a dielectric insert reflects some of the wave and passes
  // the rest: 0 < |S11| < 1 and |S11|^2 + |S21|^2 not above 1 by much.
  SMatrixElement s11{1, 1, 1, 1};
  SMatrixElement s21{2, 1, 1, 1};
  const SMatrixGraph reflected = ReadSMatrixGraph(s11, kFolder + "/waveguide_two_ports.s");
  const SMatrixGraph passed = ReadSMatrixGraph(s21, kFolder + "/waveguide_two_ports.s");
  ASSERT_EQ(reflected.count, 1);
  ASSERT_EQ(passed.count, 1);
  const double r = SModulus(reflected.values[0]);
  const double t = SModulus(passed.values[0]);
  EXPECT_GT(r, 0.0);
  EXPECT_LT(r, 1.0);
  EXPECT_GT(CharacteristicValue(Characteristic::kVswr, reflected.values[0]), 1.0);
  EXPECT_LT(r * r + t * t, 1.1);
}

}  // namespace
