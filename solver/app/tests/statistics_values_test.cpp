// The statistics' derived values and the block fields, against values
// worked out by hand from the step's numbers.

#include "solver/app/statistics/statistics_values.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "solver/app/statistics/block_display.h"

using namespace kor;
using namespace kor::app;

namespace {

// A validated #PARM from its lines.
void ParseParam(CKorVXH_IndanParam& param, std::initializer_list<const char*> lines) {
  // ParseLine errors collect in the same error object, so a bad line fails the assertion after
  // Validate. That ASSERT only returns from this helper, and the calling test keeps running after
  // a failure.
  CKorLibError error;
  for (const char* line : lines) param.ParseLine(line, error);
  param.Validate(error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
}

// 1 GHz in mm and ns: lambda = 299.792458 mm; DELTA 1 mm; the grid is
// aligned one cell beyond the written maxima: 0..101 x 0..51 mm, 102 x 52
// nodes; dt = 1 mm * 2.358654336633344e-9 s/m.
constexpr std::initializer_list<const char*> kGigahertzInMillimetres = {
    "LONG_UNIT mm;", "TIME_UNIT ns;", "FREQ_UNIT GHz;", "X_MIN 0;",   "X_MAX 100;",
    "Y_MIN 0;",      "Y_MAX 50;",     "DELTA 1;",       "TIME 0; 2;", "FREQ 1;"};

}  // namespace

TEST(StatisticsValues, DerivedValuesOfAGigahertzStepInMillimetres) {
  CKorVXH_IndanParam param;
  ParseParam(param, kGigahertzInMillimetres);
  StatisticsData data;
  // With no topology, no output and the last pointer null, the block count stays 0 and the memory
  // estimate counts nodes only.
  data.SetStep(3, "Error:no", &param, nullptr, nullptr, nullptr);
  data.ComputeDisplayValues(kor::core::kXModeIdentity);
  const StatisticsValues& v = data.values;
  EXPECT_EQ(v.step, 3);
  EXPECT_EQ(v.modelText, "Double Advanced");
  EXPECT_NEAR(v.wavelength, 299.792458, 1e-12);
  EXPECT_NEAR(v.wavelengthPerDelta, 299.792458, 1e-12);
  EXPECT_DOUBLE_EQ(v.delta, 1);
  EXPECT_DOUBLE_EQ(v.frequency, 1);
  EXPECT_DOUBLE_EQ(v.xSizePerWavelength, 0.337);  // 101 / 299.79 = 0.33690
  EXPECT_DOUBLE_EQ(v.ySizePerWavelength, 0.170);  // 51 / 299.79 = 0.17012
  EXPECT_DOUBLE_EQ(v.xMax, 101);
  EXPECT_DOUBLE_EQ(v.timeMax, 2);
  // t0 is dt in ns: 1e-3 m * 2.358654e-9 s/m = 2.358654e-12 s. A 1 ns period over it gives 423.97,
  // and TIME 2 ns over it gives 847.94.
  EXPECT_NEAR(v.t0, 2.358654336633344e-3, 1e-18);
  EXPECT_NEAR(v.periodPerT0, 423.97056002, 1e-7);
  EXPECT_EQ(v.timePerT0, 848);    // 847.94 rounded
  EXPECT_EQ(v.timePerPeriod, 2);  // 2 ns at 1 GHz
  EXPECT_EQ(v.nodes, 102 * 52);
  EXPECT_EQ(v.blocks, 0);
  // 96 bytes a node: 509184 B = 0.4856 MB.
  EXPECT_DOUBLE_EQ(v.memoryMb, 0.486);
  EXPECT_EQ(v.accuracyText, "0.0009 %");
}

// This uses the same grid as the first test, 5304 nodes. A multi-step integrated field
// distribution raises the figure from 96 to 112 bytes a node.
TEST(StatisticsValues, MultiStepIntegrationAddsItsBytesPerNode) {
  CKorVXH_IndanParam param;
  ParseParam(param, kGigahertzInMillimetres);
  CKorVXH_IndanOutput output;
  CKorLibError error;
  output.SetUnitFactors(1e9, 1e-9);
  output.ParseLine("FIELD_DISTRIBUTION_M d; 2; 1; 2;", error);
  ASSERT_TRUE(output.GetFieldIntegrated()->IsMultiStep()) << error.GetText();
  StatisticsData data;
  data.SetStep(1, "", &param, nullptr, &output, nullptr);
  data.ComputeDisplayValues(kor::core::kXModeIdentity);
  EXPECT_DOUBLE_EQ(data.values.memoryMb, 0.567);  // 112 * 5304 B = 0.5665 MB
}

TEST(StatisticsValues, ZeroInputsLeaveTheDependentValuesZero) {
  // A record that was never filled: FREQ, DELTA, dt and the values are 0.
  CKorVXH_IndanParam empty;
  StatisticsData data;
  data.SetStep(1, "", &empty, nullptr, nullptr, nullptr);
  data.ComputeDisplayValues(kor::core::kXModeIdentity);
  const StatisticsValues& v = data.values;
  // Each value is widened to double for the comparison. Dividing by a zero frequency, delta or dt
  // would give inf or nan, and the check would fail.
  for (double value :
       {v.wavelength, v.wavelengthPerDelta, v.xSizePerWavelength, v.ySizePerWavelength,
        v.periodPerT0, v.timePerT0, v.timePerPeriod, v.nodes, v.memoryMb, v.delta, v.t0})
    EXPECT_EQ(value, 0);
  EXPECT_EQ(v.accuracyText, "0 %");
}

// Each case gives dt*f. The call takes dt in seconds and f in Hz, so scaling by 1e-9 and 1e9 keeps
// the product. Zero comes back as "0 %" with no decimals.
TEST(StatisticsValues, PhaseAccuracyOfTheScheme) {
  const std::pair<double, const char*> cases[] = {
      {0.01, "0.0164 %"}, {0.1, "1.7984 %"}, {0.0, "0 %"}};
  for (const auto& [dtTimesFreq, text] : cases)
    EXPECT_EQ(AccuracyText(PhaseAccuracyPercent(dtTimesFreq * 1e-9, 1e9)), text) << dtTimesFreq;
}

TEST(StatisticsValues, MemoryEstimateOfEachMode) {
  // 1000 x 1000 nodes, 3 blocks, block figures 3 * 552 + 56 * 100 = 7256.
  // X: (3 * 568 + 7256 + 96e6) B = 91.5613 MB; H: (3 * 552 + 7256 + 32e6) B = 30.5261 MB.
  EXPECT_DOUBLE_EQ(kor::core::kXModeIdentity.statisticsMemoryMb(3, 7256, 1e6, false), 91.561);
  EXPECT_DOUBLE_EQ(kor::core::kHModeIdentity.statisticsMemoryMb(3, 7256, 1e6, false), 30.526);
}

TEST(StatisticsValues, BlockCountAndFiguresComeFromTheTopology) {
  CKorVXH_IndanParam param;
  ParseParam(param, kGigahertzInMillimetres);
  CKorVXH_IndanTopology topology;
  topology.SetParam(&param);
  CKorLibError error;
  topology.AddBlockLine("BLOCK 1;\nRECT_STAT 2; 0; 10; 0; 5;\n", error);
  topology.AddBlockLine("BLOCK 2;\nRECT_STAT 3; 0; 10; 0; 5;\n", error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  // Block figures summed in 64 bits: two blocks near the int32 limit.
  topology.GetBlockList()->FindBlock(-1)->SetNodeCount(2000000000);
  topology.GetBlockList()->FindBlock(-2)->SetNodeCount(2000000000);
  StatisticsData data;
  data.SetStep(1, "", &param, &topology, nullptr, nullptr);
  // H mode: 552 bytes for each of the two blocks plus 32 bytes for each of the 5304 nodes, on top
  // of the 4e9 block figures.
  data.ComputeDisplayValues(kor::core::kHModeIdentity);
  EXPECT_EQ(data.values.blocks, 2);
  // (2 * 552 + 4e9 + 32 * 5304) B = 3814.8603 MB.
  EXPECT_DOUBLE_EQ(data.values.memoryMb, 3814.86);
}

namespace {

// One block's keyword line, with the four captions and four coordinates that SetBlockData should
// show for it.
struct BlockCase {
  const char* text;
  std::array<const char*, 4> captions;
  std::array<double, 4> coordinates;  // in the task's units
};

}  // namespace

TEST(BlockDisplay, CaptionsAndCoordinatesByKeyword) {
  CKorVXH_IndanParam param;
  // ANGLE_UNIT is set here so the circle cases' angle bounds come back as written, 0..90 and
  // 10..90.
  ParseParam(param,
             {"LONG_UNIT mm;", "TIME_UNIT ns;", "FREQ_UNIT GHz;", "ANGLE_UNIT gradus;", "X_MIN 0;",
              "X_MAX 100;", "Y_MIN 0;", "Y_MAX 50;", "DELTA 1;", "TIME 0; 2;", "FREQ 1;"});
  // INPUT_X shows the Y range and a time range, and INPUT_Y shows the X range and a time range.
  // The RECT and CIRCLE keywords show their own two axes.
  const BlockCase cases[] = {
      {"RECT_STAT 2; 1; 10; 2; 5;\n", {"Xmin", "Xmax", "Ymin", "Ymax"}, {1, 10, 2, 5}},
      {"RECT_MOVE 2; 1; 10; 2; 5; 0; 0;\n", {"Xmin", "Xmax", "Ymin", "Ymax"}, {1, 10, 2, 5}},
      {"RECT_STAT_N 1; 1; 10; 2; 5;\n", {"Xmin", "Xmax", "Ymin", "Ymax"}, {1, 10, 2, 5}},
      {"CIRCLE_STAT 2; 1; 2; 0; 90;\n", {"Rmin", "Rmax", "FImin", "FImax"}, {1, 2, 0, 90}},
      {"CIRCLE_STAT_N 1; 1; 2; 10; 90;\n", {"Rmin", "Rmax", "FImin", "FImax"}, {1, 2, 10, 90}},
      {"INPUT_X ; 0; 20; 0.5; 2; 1; 0;\n", {"Ymin", "Ymax", "Tmin", "Tmax"}, {0, 20, 0.5, 2}},
      {"INPUT_Y ; 3; 20; 0; 1.5; 1; 0;\n", {"Xmin", "Xmax", "Tmin", "Tmax"}, {3, 20, 0, 1.5}},
  };
  int number = 1;
  for (const BlockCase& c : cases) {
    // Each case gets a fresh list, so SetBlockData sees only that case's block at the head of the
    // list. The block numbers still rise from case to case.
    CKorVXH_BlockList list;
    CKorLibError error;
    list.AddBlockLine("BLOCK " + std::to_string(number++) + ";\n" + c.text, error, &param);
    ASSERT_FALSE(error.IsError()) << c.text << error.GetText();
    const BlockDisplayValues v = SetBlockData(&param, &list);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(v.captions[i], c.captions[i]) << c.text;
      EXPECT_NEAR(v.coordinates[i], c.coordinates[i], 1e-9) << c.text << i;
    }
    EXPECT_EQ(v.lengthUnit, "mm");
  }
}

TEST(BlockDisplay, FileBlockAndPolygonWithItsFirstTenPoints) {
  CKorVXH_IndanParam param;
  ParseParam(param, kGigahertzInMillimetres);
  CKorVXH_BlockList list;
  CKorLibError error;
  list.AddBlockLine("BLOCK 1;\nFILE diel;\n", error, &param);
  std::string polygon = "BLOCK 2;\nPOLYGON_STAT 2;\n";
  // Point i has x = i and y = (i % 2) + 0.5. Point 0 is (0, 0.5), and point 9 is odd, so it is (9,
  // 1.5).
  for (int i = 0; i < 12; ++i)
    polygon += "L " + std::to_string(i) + "; " + std::to_string(i % 2) + ".5;\n";
  list.AddBlockLine(polygon, error, &param);
  ASSERT_FALSE(error.IsError()) << error.GetText();

  // With the list's head as the FILE block, the keyword keeps its trailing space and the captions
  // are the rectangle's X/Y ones.
  const BlockDisplayValues file = SetBlockData(&param, &list);
  EXPECT_EQ(file.keyword, "FILE ");
  EXPECT_EQ(file.captions[0], "Xmin");
  EXPECT_EQ(file.captions[3], "Ymax");

  // GetNext returns a const pointer, so const_cast is needed to call SetNodeCount on the polygon
  // block.
  const CKorVXH_BlockList* node = list.GetNext();
  // The block's memoryMb is this figure over 1048576: 1572864 / 1048576 = 1.5.
  const_cast<CKorVXH_BlockList*>(node)->SetNodeCount(1048576 * 3 / 2);  // 1.5 MB
  const BlockDisplayValues p = SetBlockData(&param, node);
  // pointCount reports all 12 point lines. The text fields are checked at index 0 and index 9, the
  // two ends of the first ten.
  EXPECT_EQ(p.pointCount, 12);
  EXPECT_EQ(p.material, "2");
  EXPECT_DOUBLE_EQ(p.memoryMb, 1.5);
  // A polygon has no four-value range, so its captions are empty and its coordinates stay zero.
  for (const std::string& caption : p.captions) EXPECT_EQ(caption, "");
  EXPECT_EQ(p.coordinates[2], 0);
  EXPECT_EQ(p.pointX[0], "0");
  EXPECT_EQ(p.pointY[0], "0.5");
  EXPECT_EQ(p.pointX[9], "9");
  EXPECT_EQ(p.pointY[9], "1.5");

  // Without a param, nothing is filled from the block: the keyword is empty and the number is 0.
  const BlockDisplayValues none = SetBlockData(nullptr, node);
  EXPECT_EQ(none.keyword, "");
  EXPECT_EQ(none.number, 0);
}
