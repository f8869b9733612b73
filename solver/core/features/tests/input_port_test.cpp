// Input ports: node rows, W values, admittances and weights; port signal
// files and the excitation; the port update on a few nodes.
#include "solver/core/blocks/input_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "foundation/sections/block_type_code.h"
#include "solver/core/blocks/port_signal_file.h"
#include "solver/core/blocks/tests/wall_test_support.h"
#include "solver/core/features/input_port_hook.h"
#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/wave_admittance.h"

using namespace kor;
using namespace kor::core;

namespace kor::core {
namespace {

using testing::MillimetreGrid;
using testing::MmEntry;

// Block 2 of the given type, with low and high as its first two coordinates in millimetres, a time
// window from -1 s to 1 s, and an optional material name.
BlockEntry PortEntry(int type, double low, double high, const char* material = "") {
  BlockEntry e = MmEntry(2, type, low, high, 0, 0);
  e.coord[2] = -1;  // Tmin, Tmax in seconds
  e.coord[3] = 1;
  e.material = material;
  return e;
}

// The grid has rows 0 .. 15. A span of -50 .. 50 mm is cut to rows 2 .. 13, two rows in from each
// edge, so there are 12 nodes and the width is 13 - 2 = 11 cells of 1 mm.
TEST(InputPortBuild, ColumnKeepsTwoCellsFromTheGridEdgesAndHasItsWidth) {
  MillimetreGrid g(20, 14, 30);  // 22 x 16 nodes, Y_MAX 15 mm
  InputPort port;
  BlockEntry e = PortEntry(kBlockInputLeft, -50, 50);
  BuildInputPort(&e, g.param, "", port, g.error);
  ASSERT_FALSE(g.error.IsError()) << g.error.GetText();
  ASSERT_EQ(port.nodes.size(), 12u);  // rows 2 .. 13
  EXPECT_EQ(port.nodes.front(), g.Node(0, 2));
  EXPECT_EQ(port.nodes.back(), g.Node(0, 13));
  EXPECT_DOUBLE_EQ(port.portWidthM, 11e-3);
  EXPECT_TRUE(port.behindNodes.empty());  // on its grid edge
  // Eleven nodes inside the grid, one column in: width 10 mm, nodes behind.
  e = PortEntry(kBlockInputLeft, 3, 13);
  // Moves the column to x = 4 mm, off the left edge. The nodes behind it then lie in column 3, and
  // frontOffset +1 steps one node along x.
  e.x0 = 4e-3;
  BuildInputPort(&e, g.param, "", port, g.error);
  ASSERT_FALSE(g.error.IsError()) << g.error.GetText();
  EXPECT_EQ(port.nodes.size(), 11u);
  EXPECT_DOUBLE_EQ(port.portWidthM, 10e-3);
  ASSERT_EQ(port.behindNodes.size(), 11u);
  EXPECT_EQ(port.behindNodes[0], g.Node(3, 3));
  EXPECT_EQ(port.frontOffset, 1);
}

// y0 = 15 mm puts the port on the top row. The span 4 .. 12 mm gives 9 nodes starting at (4, 15);
// front is one row down (-nX) and the port runs along +1.
TEST(InputPortBuild, RowPortRunsAlongX) {
  MillimetreGrid g(20, 14, 30);
  InputPort port;
  BlockEntry e = PortEntry(kBlockInputTop, 4, 12);
  e.y0 = 15e-3;
  BuildInputPort(&e, g.param, "", port, g.error);
  ASSERT_FALSE(g.error.IsError()) << g.error.GetText();
  ASSERT_EQ(port.nodes.size(), 9u);
  EXPECT_EQ(port.nodes.front(), g.Node(4, 15));
  EXPECT_EQ(port.frontOffset, -g.param.GetNX());
  EXPECT_EQ(port.alongOffset, 1);
}

// Unit power means Y * dx^2 * sum w^2 = 1, with dx^2 = 1e-6 for 1 mm. A MAGNETIC port has n equal
// weights 1 / (dx * sqrt(Y n)), and its admittance is the wave admittance at W = 0. A conducting
// port has both end weights near zero.
TEST(InputPortBuild, WeightsCarryUnitPower) {
  MillimetreGrid g(20, 14, 30);
  for (const char* material : {"", "MAGNETIC"}) {
    InputPort port;
    BlockEntry e = PortEntry(kBlockInputLeft, 2, 12, material);
    BuildInputPort(&e, g.param, "", port, g.error);
    ASSERT_FALSE(g.error.IsError()) << g.error.GetText();
    double sum = 0;
    for (double w : port.weights) sum += w * w;
    EXPECT_NEAR(port.admittance * 1e-6 * sum, 1.0, 1e-12) << material;
    if (port.magnetic) {
      const double n = static_cast<double>(port.nodes.size());
      for (double w : port.weights)
        EXPECT_NEAR(w, 1 / (1e-3 * std::sqrt(port.admittance * n)), 1e-9);
      EXPECT_EQ(port.admittance, GetWaveAdmittance(0, 30e9, 1e-3));
    } else {
      EXPECT_LT(std::fabs(port.weights.front()), 1e-9);
      EXPECT_LT(std::fabs(port.weights.back()), 1e-9);
    }
  }
}

// A three-node conducting port keeps all of its power on the middle node: Y * dx^2 * w1^2 = 1. The
// last weight is zero only up to rounding, so it is checked against a bound relative to w1.
TEST(InputPortBuild, ThreeNodeConductingPortWeightsAreZeroNormaliserZero) {
  InputPort port;
  port.nodes = {10, 20, 30};
  port.admittance = 1.3;
  SetPortWeights(port, 1e-3);
  EXPECT_EQ(port.weights[0], 0.0);
  EXPECT_DOUBLE_EQ(port.weights[1], std::sqrt(1 / (1.3 * 1e-6)));
  EXPECT_LT(std::fabs(port.weights[2]), 1e-12 * port.weights[1] * 10);
}

// Empty text gives 0. For the -0.5 case, e = 2 pi f dx / c, about 0.21 here, and the result must
// be -0.25 e^2.
TEST(InputPortBuild, WValues) {
  CKorLibError error;
  ScopedExpressionContext context;
  EXPECT_EQ(EvalPortW("", 1e10, 1e-3, error), 0.0);
  EXPECT_DOUBLE_EQ(EvalPortW("4", 1e10, 1e-3, error), 16.016);
  EXPECT_DOUBLE_EQ(EvalPortW("3.999", 1e10, 1e-3, error), 15.984);
  const double e = 2 * 3.141592653589 * 1e10 * 1e-3 / 299792458;
  EXPECT_NEAR(EvalPortW("-0.5", 1e10, 1e-3, error), -0.25 * e * e, 1e-15);
  EXPECT_FALSE(error.IsError());
  // A parse error puts its text first, beginning "In{" followed by the expression as written.
  EvalPortW("2*(", 1e10, 1e-3, error);
  EXPECT_EQ(error.GetText().rfind("In{2*(}", 0), 0u) << error.GetText();
}

// Rows 2 .. 6 give a width of 4 mm, and the error message quotes both the frequency and that
// width.
TEST(InputPortBuild, NarrowConductingPortIsCutOff) {
  MillimetreGrid g(20, 14, 10);  // 10 GHz: cut-off below a 15 mm width
  InputPort port;
  BlockEntry e = PortEntry(kBlockInputLeft, 2, 6);
  BuildInputPort(&e, g.param, "", port, g.error);
  EXPECT_EQ(g.error.GetText(), "Frequency 1e+10 is below cutoff of port (width 0.004)");
}

// The MAGNETIC refusal uses the same wording as the conducting cut-off.
TEST(InputPortBuild, MagneticPortOutsideThePropagatingBandIsRefused) {
  MillimetreGrid g(20, 14, 10);
  InputPort port;
  BlockEntry e = PortEntry(kBlockInputLeft, 2, 6, "MAGNETIC");
  e.w = "-1e6";  // a dense plasma: no propagating wave
  BuildInputPort(&e, g.param, "", port, g.error);
  EXPECT_EQ(g.error.GetText(), "Frequency 1e+10 is below cutoff of port (width 0.004)");
}

TEST(InputPortBuild, ColumnPortOnTheWrongEdgeIsRefused) {
  MillimetreGrid g(20, 14, 30);
  InputPort port;
  BlockEntry e = PortEntry(kBlockInputLeft, 2, 12);
  e.x0 = 1;  // clamped to the last column: the wave would enter from the next row
  BuildInputPort(&e, g.param, "", port, g.error);
  EXPECT_NE(g.error.GetText().find("wrong edge"), std::string::npos) << g.error.GetText();
}

// One path case: the signal text, whether it should name a file, and the path that should result.
struct PathCase {
  const char* text;
  bool isFile;
  const char* path;
};

// Cases, in order: a bare name gets ".sig" and the task folder; a given extension is kept; an
// absolute name is not joined; backslashes become slashes and text after "]" is ignored; plain or
// empty text is no file and leaves the path empty.
TEST(PortSignalFile, NamesAreResolvedInTheTaskFolder) {
  const PathCase cases[] = {{"[in1]", true, "/task/in1.sig"},
                            {"[in1.dat]", true, "/task/in1.dat"},
                            {"[/s/in1]", true, "/s/in1.sig"},
                            {"[..\\s\\in1] junk", true, "/task/../s/in1"},
                            {"sin(t)", false, ""},
                            {"", false, ""}};
  for (const PathCase& c : cases) {
    CKorLibError error;
    std::string path;
    EXPECT_EQ(PortSignalFilePath(c.text, "/task", 4, path, error), c.isFile) << c.text;
    EXPECT_EQ(path, c.path) << c.text;
    EXPECT_FALSE(error.IsError());
  }
  CKorLibError error;
  std::string path;
  EXPECT_FALSE(PortSignalFilePath("[in1", "/task", 4, path, error));
  EXPECT_EQ(error.GetText(), "missing ] or bad [ in signal expression {[in1} for block 4");
}

// The temporary ofstream closes at the end of its statement, so the file is complete before the
// path is returned. Binary mode keeps "\r\n" as written.
std::string WriteFile(const char* name, const char* text) {
  const std::string path = std::string(KOR_TEST_TMP_DIR) + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Only the text after "#FREQ" is kept, leading space included. "!", other "#" lines and the "text"
// line add no sample. Between the two samples (0, 0) and (1, 1) the value is linear; outside the
// span it is 0, and the last time itself gives 1.
TEST(PortSignalFile, ReadsSamplesFrequencyTextAndInterpolates) {
  PortSignalSamples s;
  s.path = WriteFile("a.sig", "#FREQ 1 2.5\r\n! comment\r\n# other\r\n0 0\r\ntext\r\n1 1\r\n");
  CKorLibError error;
  ReadPortSignalFile(s, 3, error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  EXPECT_EQ(s.freqText, " 1 2.5");
  EXPECT_EQ(InterpolatePortSignal(s, 0.25), 0.25);
  EXPECT_EQ(InterpolatePortSignal(s, 1.5), 0.0);
  EXPECT_EQ(InterpolatePortSignal(s, -0.1), 0.0);
  EXPECT_EQ(InterpolatePortSignal(s, 1.0), 1.0);
}

TEST(PortSignalFile, RefusesBadFiles) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  } cases[] = {
      {"one.sig", "# x\n0 1\n", "signal file {%s} for block 3 has less than 2 points"},
      {"same.sig", "0 1\n# c\n1 2\n1 3\n", "time is not increasing in signal file {%s} at line 4"},
      {"nan.sig", "0 1\n1 nan\n2 3\n", "bad number in signal file {%s} at line 2"},
      {"inf.sig", "0 1\n-inf 2\n2 3\n", "bad number in signal file {%s} at line 2"},
      {"late.sig", "0 1\n0 2\n2 inf\n", "time is not increasing in signal file {%s} at line 2"}};
  for (const Case& c : cases) {
    PortSignalSamples s;
    s.path = WriteFile(c.name, c.text);
    CKorLibError error;
    ReadPortSignalFile(s, 3, error);
    std::string expected = c.message;
    // Each message is checked with the file's full path put in place of %s.
    expected.replace(expected.find("%s"), 2, s.path);
    EXPECT_EQ(error.GetText(), expected);
    EXPECT_FALSE(s.IsLoaded());
  }
  PortSignalSamples s;
  s.path = std::string(KOR_TEST_TMP_DIR) + "/missing.sig";
  CKorLibError error;
  ReadPortSignalFile(s, 3, error);
  EXPECT_EQ(error.GetText(), "can not open signal file {" + s.path + "} for block 3");
}

// A line longer than any fixed buffer is one line: its tail must not turn
// into a made-up sample.
TEST(PortSignalFile, LongLinesAreReadWhole) {
  // "0 0" is padded with spaces to 40000 chars and "7 7" follows on the same line, so only (0, 0)
  // and (1, 1) may be read.
  std::string text = "0 0";
  text.resize(40000, ' ');
  text += "7 7\n1 1\n";
  PortSignalSamples s;
  s.path = WriteFile("long.sig", text.c_str());
  CKorLibError error;
  ReadPortSignalFile(s, 3, error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  EXPECT_EQ(s.times, (std::vector<double>{0, 1}));
  EXPECT_EQ(s.values, (std::vector<double>{0, 1}));
}

// An empty phase, "0", "0.0 " with a trailing space, and whitespace alone all count as zero and
// give no warning.
TEST(PortSignalFile, WarnsOnlyAboutAPhaseThatIsNotZero) {
  for (const char* phase : {"", "0", "0.0 ", " \t"})
    EXPECT_EQ(PortSignalPhaseWarning(1, phase, "/a.sig"), "") << phase;
  EXPECT_EQ(
      PortSignalPhaseWarning(1, "90", "/a.sig"),
      "WARNING: block 1: the phase {90} is not used, the signal comes from the file {/a.sig}");
}

// The phase warning of a file signal is a notice in status pane 0, not a
// warning that would become the run's closing message.
TEST(InputPortBuild, PhaseOfAFileSignalIsANoticeOnly) {
  // The signal "[phase]" resolves to this file through the ".sig" default in the task folder
  // passed below.
  WriteFile("phase.sig", "0 0\n1 1\n");
  MillimetreGrid g(20, 14, 30);
  InputPort port;
  BlockEntry e = PortEntry(kBlockInputLeft, 2, 12);
  e.signal = "[phase]";
  e.phase = "90";
  testing::RecordingMessages messages;
  BuildInputPort(&e, g.param, KOR_TEST_TMP_DIR, port, g.error, &messages);
  ASSERT_FALSE(g.error.IsError()) << g.error.GetText();
  EXPECT_TRUE(port.excitation.fromFile);
  // A notice on the console and in pane 0, no closing message of the run.
  EXPECT_TRUE(messages.lastRun.empty());
  ASSERT_FALSE(messages.pane0.empty());
  EXPECT_EQ(messages.pane0.back(),
            "WARNING: block 2: the phase {90} is not used, the signal comes "
            "from the file {" KOR_TEST_TMP_DIR "/phase.sig}");
  // The console gets exactly one line, the same text as pane 0.
  EXPECT_EQ(messages.console, std::vector<std::string>{messages.pane0.back()});
}

// Units: t = 1.5e-9 s divided by the time factor 1e-9 gives 1.5, and f = 1e10 Hz divided by 1e9
// gives 10. So "t*f" is an amplitude of 15, and a phase of 90 degrees becomes pi/2 and is taken
// from omegaT.
TEST(PortExcitation, ExpressionsUnitsAndWindow) {
  ScopedExpressionContext context;
  PortExcitation ex;
  ex.freqHz = 1e10;
  ex.timeUnitFactor = 1e-9;
  ex.freqUnitFactor = 1e9;
  ex.angleUnitFactor = 3.141592653589 / 180;
  ex.tMinS = 1e-9;
  ex.tMaxS = 2e-9;
  CKorLibError error;
  const double t = 1.5e-9, omegaT = t * 1e10 * 2 * 3.141592653589;
  EXPECT_EQ(ex.Value(t, omegaT, error), std::sin(omegaT));  // empty texts: amplitude 1
  ex.signalText = "t*f";                                    // 1.5 * 10 in task units
  ex.phaseText = "90";
  // Compile is called after each change of the texts; Value uses the compiled form.
  ex.Compile();
  EXPECT_NEAR(ex.Value(t, omegaT, error), std::sin(omegaT - 3.141592653589 / 2) * 15, 1e-12);
  EXPECT_EQ(ex.Value(0.5e-9, omegaT, error), 0.0);
  EXPECT_EQ(ex.Value(2.5e-9, omegaT, error), 0.0);
  EXPECT_NE(ex.Value(1e-9, 0.3, error), 0.0);  // both ends of the window count
  EXPECT_NE(ex.Value(2e-9, 0.3, error), 0.0);
  EXPECT_FALSE(error.IsError());
  ex.signalText = "1/(";
  ex.Compile();
  // A bad expression gives 0 and an error that also lists the variables as the expression saw
  // them.
  EXPECT_EQ(ex.Value(t, omegaT, error), 0.0);
  EXPECT_EQ(error.GetText().rfind("In{1/(}", 0), 0u) << error.GetText();
  EXPECT_NE(error.GetText().find("; t=(1.5);f=(10);"), std::string::npos) << error.GetText();
}

// The port update on a 3-node port: conducting ends stay, MAGNETIC ends move.
TEST(PortUpdate, ThreeNodePortsUpdateTheirInteriorOrAllNodes) {
  // Each slot is filled with different values. The expected results read slot 3 as the newest
  // level u and slot 2 as the one before, v, and the hook writes slot 0. The middle node uses W/2,
  // Y and 2 with its front node whole and its two along neighbours halved. An end node, updated
  // only when MAGNETIC, uses W/4, Y/2 and 1 with its weight 0.5.
  for (bool magnetic : {false, true}) {
    testing::TestGrid<XModeTraits> grid(6, 7);
    ASSERT_TRUE(grid.Convert());
    InputPort port;
    port.blockNumber = 9;
    port.typeCode = kBlockInputLeft;
    port.magnetic = magnetic;
    port.nodes = {grid.Node(2, 2), grid.Node(2, 3), grid.Node(2, 4)};
    port.weights = {0.5, 1.0, 0.25};
    port.weightSquareSum = 0.25 + 1 + 0.0625;
    port.admittance = 1.2;
    port.wValue = 0.8;
    port.frontOffset = 1;
    port.alongOffset = 6;
    port.behindNodes = {grid.Node(1, 2), grid.Node(1, 3), grid.Node(1, 4)};
    InputPortHook hook(port, PortSignalSink{});
    SNodeState st = grid.state.View();
    for (int s = 0; s < 4; ++s)
      for (int64_t n = 0; n < grid.medium.NodeCount(); ++n)
        st.level[s][n] = 0.1 * static_cast<double>(n % 11) + s;
    TimePhaseContext<XModeTraits> ctx;
    ctx.phase = 0;
    ctx.t = 0;
    ctx.omegaT = 0.7;
    ctx.state = &st;
    ctx.error = &grid.error;
    auto u = [&](int c, int r) { return st.level[3][grid.Node(c, r)]; };
    auto v = [&](int c, int r) { return st.level[2][grid.Node(c, r)]; };
    const double e = std::sin(0.7), Y = 1.2, W = 0.8;
    const double mid =
        2 / (W / 2 + Y + 2) *
            (Y * (v(2, 3) + e * 1.0) + W / 2 * u(2, 3) + u(3, 3) + u(2, 2) / 2 + u(2, 4) / 2) -
        v(2, 3);
    const double low =
        2 / (W / 4 + Y / 2 + 1) *
            (Y / 2 * (v(2, 2) + e * 0.5) + W / 4 * u(2, 2) + u(3, 2) / 2 + u(2, 3) / 2) -
        v(2, 2);
    const double oldLow = st.level[0][grid.Node(2, 2)];
    hook.Excite(ctx);
    ASSERT_FALSE(grid.error.IsError()) << grid.error.GetText();
    EXPECT_NEAR(st.level[0][grid.Node(2, 3)], mid, 1e-12);
    EXPECT_NEAR(st.level[0][grid.Node(2, 2)], magnetic ? low : oldLow, 1e-12);
    // Behind the updated nodes all four levels are cleared.
    for (int r = 2; r <= 4; ++r)
      for (int s = 0; s < 4; ++s)
        EXPECT_EQ(st.level[s][grid.Node(1, r)] == 0.0, r == 3 || magnetic) << r << s;
    // Outgoing: the new level less the incident part, projected on the weights.
    double b = 0;
    const double w[3] = {0.5, 1.0, 0.25};
    for (int i = 0; i < 3; ++i)
      b += (st.level[0][grid.Node(2, 2 + i)] - ((i == 1 || magnetic) ? e * w[i] : 0)) * w[i];
    EXPECT_NEAR(hook.LastOutgoing(), b / port.weightSquareSum, 1e-12);
    EXPECT_EQ(hook.LastIncident(), e);
  }
}

// Two nodes are too few for a port, and Excite reports the block number instead of updating.
TEST(PortUpdate, TwoNodePortEndsTheStep) {
  testing::TestGrid<XModeTraits> grid(6, 7);
  InputPort port;
  port.blockNumber = 9;
  port.nodes = {grid.Node(2, 2), grid.Node(2, 3)};
  port.weights = {1, 1};
  InputPortHook hook(port, PortSignalSink{});
  SNodeState st = grid.state.View();
  TimePhaseContext<XModeTraits> ctx;
  ctx.state = &st;
  ctx.error = &grid.error;
  hook.Excite(ctx);
  EXPECT_EQ(grid.error.GetText(), "Port block 9 has 2 nodes, need at least 3");
}

}  // namespace
}  // namespace kor::core
