#include "solver/core/results/topology_file_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>

#include "solver/core/results/tests/result_test_support.h"

using namespace kor;
using namespace kor::core;

using result_test::Bytes;
using result_test::FakeClock;
using result_test::RawDouble;
using result_test::ScratchDir;

namespace {

const std::string kBlockList = "#BlockListBegin\r\nRECT_STAT 3 0 0 1 1\r\n#BlockListEnd";

TopologyGridHeader Grid(int nX, int nY) {
  TopologyGridHeader g;
  g.stepNumber = 0;
  g.time = 0.0;
  g.delta = 0.0005;
  g.xMin = -0.01;
  g.yMin = 0.02;
  g.nX = nX;
  g.nY = nY;
  return g;
}

const std::string kHeader21 =
    "#KOR_TopologyOutputFile FormVer2.0 2000\r\n#BlockListBegin\r\nRECT_STAT 3 0 0 1 "
    "1\r\n#BlockListEnd\r\n"
    "#KORGROFLD_nT 0\r\n#KORGROFLD_Time 0\r\n#KORGROFLD_Delta 0.0005\r\n#KORGROFLD_Xmin -0.01\r\n"
    "#KORGROFLD_Ymin 0.02\r\n#KORGROFLD_nX 2\r\n#KORGROFLD_nY 1";

TEST(TopologyFile, HeaderLayout) {
  EXPECT_EQ(FormatTopologyHeader(kBlockList, Grid(2, 1)), kHeader21);
}

// Dielectric nodes: y1 = 4*g gives eps = g + 1, no concentration, no field;
// the loss map is y2.
TEST(TopologyFile, DielectricGridRaw) {
  ScratchDir dir;
  const std::string path = dir.File("run.tt");
  const double admittances[12] = {0, 12.0, 0.5, 0, 0, 0, 0, 0.0, 0.0, 0, 0, 0};
  ASSERT_TRUE(WriteXModeTopologyFile(path, kBlockList, Grid(2, 1), admittances, 1e9, 1e-12, ""));
  const std::string expected = kHeader21 + "\r\n" + RawDouble(4.0) + RawDouble(1.0) + "\r\n" +
                               RawDouble(0.0) + RawDouble(0.0) + "\r\n" + RawDouble(0.5) +
                               RawDouble(0.0) + "\r\n" + RawDouble(0.0) + RawDouble(0.0);
  EXPECT_EQ(Bytes(path), expected);
  EXPECT_EQ(dir.EntryCount(), 1);
}

TEST(TopologyFile, FormattedMaps) {
  ScratchDir dir;
  const std::string path = dir.File("run.tt");
  const double admittances[12] = {0, 2.0, 0.25, 0, 0, 0, 0, 0, 1.0, 0, 0, 0};
  ASSERT_TRUE(
      WriteXModeTopologyFile(path, kBlockList, Grid(2, 1), admittances, 1e9, 1e-12, "%6.2f"));
  EXPECT_EQ(Bytes(path),
            kHeader21 + "\r\n  1.50  1.00\r\n  0.00  0.00\r\n  0.25  1.00\r\n  0.00  0.00");
}

// A plasma node worked by hand: y4 = 0 gives q = 2 and W = 4; with y1 = -1
// and dT = 1: sqrt(W*|y1|)/dT^2 = 2 and v = 4 - 2 = 2.
TEST(TopologyFile, PlasmaNodeMaps) {
  const double node[6] = {0, -1.0, 0.3, 0, 0.0, 0};
  const double freq = 1.0 / 6.283185307178;  // w = 1
  double out[1];
  FillXModeTopologyRow(0, node, 1, freq, 1.0, out);
  EXPECT_DOUBLE_EQ(out[0], 0.0);  // -1/1 + 1
  FillXModeTopologyRow(1, node, 1, freq, 1.0, out);
  EXPECT_DOUBLE_EQ(out[0], 2 * 0.00031420780506183094);
  FillXModeTopologyRow(2, node, 1, freq, 1.0, out);
  EXPECT_DOUBLE_EQ(out[0], 0.3);
  FillXModeTopologyRow(3, node, 1, freq, 1.0, out);
  EXPECT_DOUBLE_EQ(out[0], std::sqrt(2.0) * 5.6856302601080675e-12);
  // v below zero is replaced by the smallest normal double: y4 = 1.5 gives
  // W = |0.5*4/3.5| = 4/7, and with y1 = -1000 the root exceeds W.
  const double dense[6] = {0, -1000.0, 0, 0, 1.5, 0};
  FillXModeTopologyRow(3, dense, 1, freq, 1.0, out);
  EXPECT_DOUBLE_EQ(out[0], std::sqrt(2.2250738585072014e-308) * 5.6856302601080675e-12);
}

// The H-mode's one map: 4*g back to 1 + g, g*e back to 1 + g.
TEST(TopologyFile, HModeRelativePermittivity) {
  const double e = 0.125;
  const double row[6] = {8.0, 2 / 12.0, 0.0, 0.5, -0.25 * e, 2 / (0.25 * e + 4)};
  double out[3];
  FillHModeTopologyRow(row, 3, e, out);
  EXPECT_EQ(out[0], 3.0);
  EXPECT_EQ(out[1], 1.0);
  EXPECT_EQ(out[2], 0.75);
}

// A missing folder does not come by waiting: one attempt, its errno kept
// for the caller's text.
TEST(TopologyFile, MissingFolderFailsAtOnce) {
  ScratchDir dir;
  FakeClock clock;
  const double admittances[6] = {};
  errno = 0;
  EXPECT_FALSE(WriteXModeTopologyFile(dir.File("no/run.tt"), kBlockList, Grid(1, 1), admittances,
                                      1e9, 1e-12, "", clock));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(clock.sleeps(), 0);
}

}  // namespace
