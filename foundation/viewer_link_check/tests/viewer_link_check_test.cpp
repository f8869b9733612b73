// Links what a viewer links to read the solvers' files: field headers,
// distribution files and S-matrix files. Nothing of the solver may come in.
#include <gtest/gtest.h>

#include <complex>
#include <string>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/fields/field_distribution_file.h"
#include "foundation/fields/field_file_header.h"
#include "foundation/smatrix/smatrix_file_reader.h"

using namespace kor;

namespace {

// Writes a zero-filled distribution file with a known step, delta and grid size, then reads only
// its header back; the two headers must compare equal.
TEST(ViewerLinkCheck, ReadsTheHeaderOfADistributionFile) {
  FieldFileHeader written;
  written.stepNumber = 12;
  written.delta = 0.5e-3;
  written.nX = 3;
  written.nY = 2;
  const std::string path = std::string(KOR_TEST_TMP_DIR) + "/viewer.AMP";
  CKorLibError error;
  ASSERT_TRUE(CreateZeroDistributionFile(path, written, error));

  FieldFileHeader read;
  ASSERT_TRUE(ReadDistributionHeader(path, read, error));
  EXPECT_EQ(read, written);
}

// A missing file must give -2, leave both output pointers null and the frequency count at zero, so
// a failed read leaves nothing allocated for the caller.
TEST(ViewerLinkCheck, AMissingSMatrixFileIsReportedAndNothingStaysAllocated) {
  SMatrixPortRecord* ports = nullptr;
  int portIndexMax = 0;
  std::complex<double>** matrices = nullptr;
  SMatrixFrequencyInfo info{};
  SMatrixRecordHead* heads = nullptr;
  const std::string path = std::string(KOR_TEST_TMP_DIR) + "/no such file.s";
  EXPECT_EQ(ReadSMatrixFile(path, &ports, &portIndexMax, &matrices, &info, &heads), -2);
  EXPECT_EQ(ports, nullptr);
  EXPECT_EQ(matrices, nullptr);
  EXPECT_EQ(info.count, 0);
}

}  // namespace
