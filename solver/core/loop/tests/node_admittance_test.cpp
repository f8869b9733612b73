/*
 * Tests the conversion of per-node medium sums into admittances. ConvertMediumX and ConvertMediumH
 * are checked against hand-worked and closed-form values. SetNodeAdmittance is checked for its
 * grouping of nodes into numbered media, row spans and graded runs, and for its warnings and
 * failures. InitNodeArray is checked for its memory check and zero fill. Most tests write sum
 * columns of a TestGrid, call Convert and read the medium back; the X-mode cases share one dT,
 * frequency and plasma constant, so expected values can be worked by hand.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "platform/memory.h"
#include "solver/core/loop/init_node_array.h"
#include "solver/core/loop/tests/test_support.h"

namespace kor::core {
namespace {

using testing::TestGrid;

constexpr double kDt = 2.358654336633344e-12;  // DELTA 1 mm
constexpr double kFreq = 1e10;
const double kW = kFreq * 2 * 3.141592653589;
// Addition per unit of N at kFreq: N*3182.6... is the squared plasma frequency the closed-form
// test uses, and dividing by w^2 gives the matching g, so g = N*kC cancels the plasma.
const double kC = 3182.6071277994392 / kW / kW;

// Packs the five sums in column order: addition, concentration, loss, conductivity and B, as
// columns 0, 1, 2 and 4 are filled below.
SNodeAdmittance Convert(double g, double n = 0, double loss = 0, double s = 0, double b = 0) {
  return ConvertMediumX({g, n, loss, s, b}, kDt, kC);
}

TEST(ConvertMediumX, DielectricTermsByHand) {
  const SNodeAdmittance a = Convert(1.0, 0, 0.1);
  EXPECT_DOUBLE_EQ(a.y[1], 4.0);
  EXPECT_DOUBLE_EQ(a.y[2], 0.1);
  EXPECT_EQ(a.y[3], 0.0);
  EXPECT_EQ(a.y[4], -2.0);
  EXPECT_EQ(a.y[5], 0.0);
  // Worked: y1 = 4*1 = 4 and y0 = 2/(4 + 4 + 0.1) = 2/8.1. Vacuum has y1 0, so y0 = 2/4.
  EXPECT_DOUBLE_EQ(a.y[0], 2.0 / 8.1);
  const SNodeAdmittance vacuum = Convert(0.0);
  EXPECT_EQ(vacuum.y[0], 0.5);
  EXPECT_EQ(vacuum.y[1], 0.0);
}

TEST(ConvertMediumX, AdditionKeptOffFour) {
  // Sums within 0.004 of 4 are pushed to 4.004 or 3.996 on their own side, with 4.0 itself going
  // up. Sums at or beyond those edges pass unchanged, and y1 is 4 times the result.
  struct Case {
    double g, expectedG;
  } cases[] = {{4.002, 4.004}, {4.0, 4.004},   {3.999, 3.996},
               {4.004, 4.004}, {3.996, 3.996}, {4.5, 4.5}};
  for (const Case& c : cases) {
    const SNodeAdmittance a = Convert(c.g);
    EXPECT_EQ(a.y[1], 4 * c.expectedG) << c.g;
  }
}

TEST(ConvertMediumX, CancellingPlasmaBecomesVacuum) {
  const double n = 1e18;
  // An addition equal to N*kC offsets the plasma, so the node converts as vacuum.
  const double g = n * kC;
  const SNodeAdmittance a = Convert(g, n);
  EXPECT_EQ(a.y[1], 0.0);
  EXPECT_EQ(a.y[4], -2.0);
  EXPECT_EQ(a.y[0], 0.5);
}

TEST(ConvertMediumX, PlasmaWithoutFieldMatchesClosedForm) {
  // Plasma frequency wp^2 = N e^2/(eps0 m); theta^2 = (wp dT)^2.
  const double n = 2e18;
  // Worked: theta^2 is about 0.0354, so y0 is about 2/4.055 = 0.493.
  const double theta2 = n * 3182.6071277994392 * kDt * kDt;
  const SNodeAdmittance a = Convert(0.0, n, 0.02);
  EXPECT_NEAR(a.y[1], -theta2, 1e-14 * theta2);
  EXPECT_NEAR(a.y[4], 2 * (4 - theta2) / (4 + theta2), 1e-14);
  EXPECT_EQ(a.y[3], 0.0);
  EXPECT_EQ(a.y[5], 0.0);
  EXPECT_NEAR(a.y[0], 2 / (theta2 + 4 + 0.02), 1e-14);
}

TEST(ConvertMediumX, NegativeAdditionIsPlasmaOfMinusGW2) {
  // g < 0 without N: squared plasma frequency -g*w^2.
  const double g = -0.5;
  // Worked: w*dT is about 0.1482, so theta^2 = 0.5 * 0.02196 = 0.0110.
  const double theta2 = -g * kW * kW * kDt * kDt;
  const SNodeAdmittance a = Convert(g);
  EXPECT_NEAR(a.y[1], -theta2, 1e-12 * theta2);
}

TEST(ConvertMediumX, MagnetisedPlasmaHasCrossTerms) {
  const SNodeAdmittance withField = Convert(0.0, 2e18, 0, 0, 0.5);
  EXPECT_NE(withField.y[3], 0.0);
  EXPECT_EQ(withField.y[5], withField.y[4] * withField.y[3] * 0.25);
  // Closed form: O = (eB/m)^2, E = wp^2, F = O + E.
  const double e = 2e18 * 3182.6071277994392, o = 0.25 * 3.09344765994892e22, f = o + e;
  const double dt2 = kDt * kDt;
  EXPECT_NEAR(withField.y[3], 8 * dt2 * o * e / ((dt2 * f + 4) * f),
              1e-12 * std::fabs(withField.y[3]));
  const SNodeAdmittance noField = Convert(0.0, 2e18);
  EXPECT_EQ(noField.y[3], 0.0);
  EXPECT_EQ(noField.y[5], 0.0);
}

TEST(ConvertMediumX, ConductivityFoldedIntoLoss) {
  const double s = 0.3, loss = 0.01;
  const SNodeAdmittance a = Convert(2.0, 0, loss, s);
  // Worked: 0.3 * 2 * 2.3587e-12 / 8.854e-12 = 0.1598, plus the loss 0.01 gives a y2 of about
  // 0.1698.
  EXPECT_DOUBLE_EQ(a.y[2], s * 2 * kDt / 8.854187817e-12 + loss);
  EXPECT_EQ(a.y[3], 0.0);
}

TEST(ConvertMediumH, ScaledAndFactor) {
  const double e = 0.01;
  // A negative sum is scaled by e (-0.5 gives y0 -0.005). A positive one is kept off four and
  // multiplied by 4. y1 = 2/(|y0| + 4).
  EXPECT_EQ(ConvertMediumH(-0.5, e).y[0], -0.5 * e);
  EXPECT_EQ(ConvertMediumH(-0.5, e).y[1], 2 / (0.5 * e + 4));
  EXPECT_EQ(ConvertMediumH(4.001, e).y[0], 4.004 * 4);
  EXPECT_EQ(ConvertMediumH(3.999, e).y[0], 3.996 * 4);
  EXPECT_EQ(ConvertMediumH(0.0, e).y[1], 0.5);
}

TEST(SetNodeAdmittance, GroupsNodesIntoMediaAndRowSpans) {
  TestGrid<XModeTraits> grid(13, 11);
  ASSERT_TRUE(grid.ok);
  double* g = grid.medium.SumColumn(0);
  double* loss = grid.medium.SumColumn(2);
  for (int iy = 0; iy < 11; ++iy)
    for (int ix = 0; ix < 13; ++ix) {
      // The block of columns 3 .. 6 from row 2 on, and the loss diagonals, give four distinct
      // (addition, loss) pairs, (0, 0), (0, 0.1), (3, 0) and (3, 0.1), hence four media.
      g[grid.Node(ix, iy)] = (ix >= 3 && ix < 7 && iy >= 2) ? 3.0 : 0.0;
      loss[grid.Node(ix, iy)] = (ix + iy) % 5 == 0 ? 0.1 : 0.0;
    }
  // Copies are needed because Convert releases the sum columns, as the HasSumColumns check shows.
  std::vector<double> gCopy(g, g + 143), lossCopy(loss, loss + 143);
  ASSERT_TRUE(grid.Convert());
  EXPECT_FALSE(grid.medium.HasSumColumns());
  EXPECT_EQ(grid.medium.MediumCount(), 4);
  for (int64_t n = 0; n < 143; ++n) {
    EXPECT_EQ(grid.medium.SumsOf(n)[0], gCopy[n]) << n;
    EXPECT_EQ(grid.medium.SumsOf(n)[2], lossCopy[n]) << n;
    const SNodeAdmittance expected = Convert(gCopy[n], 0, lossCopy[n]);
    EXPECT_EQ(grid.medium.AdmittanceOf(n).y[0], expected.y[0]);
  }
  for (int iy = 0; iy < 11; ++iy) {
    int next = 0;
    // Each row's spans start at column 0 and follow on without gap or overlap up to nX.
    for (auto* s = grid.medium.RowSpansBegin(iy); s != grid.medium.RowSpansEnd(iy); ++s) {
      EXPECT_EQ(s->first, next);
      next += s->count;
    }
    EXPECT_EQ(next, 13);
  }
}

TEST(SetNodeAdmittance, UniformMediumIsOneSpanPerRow) {
  TestGrid<XModeTraits> grid(400, 300);
  ASSERT_TRUE(grid.ok);
  grid.FillSum(0, 3.0);
  ASSERT_TRUE(grid.Convert());
  EXPECT_EQ(grid.medium.MediumCount(), 1);
  EXPECT_EQ(grid.medium.SpanCount(), 300);
  EXPECT_EQ(grid.messages.pane0.back(), "Set node admitance");
  // The 120000 nodes pass the 100000 mark once; the pane is then blanked.
  EXPECT_TRUE(grid.messages.Pane1Has("n:100000"));
  EXPECT_EQ(grid.messages.pane1.back(), " ");
}

// A grid large enough to be grouped in several bands and converted on
// several threads: media shared across bands, media met first in a later
// band, and rows of one medium per node.
TEST(SetNodeAdmittance, MediaAreNumberedInTheGridsNodeOrder) {
  const int nX = 600, nY = 500;
  TestGrid<XModeTraits> grid(nX, nY);
  ASSERT_TRUE(grid.ok);
  double* g = grid.medium.SumColumn(0);
  // Rows above 250 give each node its own value, so row 450 has a span per node. Lower rows repeat
  // 37 values in 7-column stripes that change every 50 rows, so media recur across bands.
  for (int iy = 0; iy < nY; ++iy)
    for (int ix = 0; ix < nX; ++ix)
      g[grid.Node(ix, iy)] =
          iy > 250 ? 100.0 + ix + 0.001 * iy : ((ix / 7) * 13 + iy / 50) % 37 * 0.25;
  const std::vector<double> gCopy(g, g + int64_t{nX} * nY);
  // Reference: numbers handed out walking the nodes in order.
  std::map<double, uint32_t> numberOf;
  std::vector<uint32_t> expected(static_cast<size_t>(nX) * nY);
  std::vector<int64_t> counts;
  for (int64_t n = 0; n < int64_t{nX} * nY; ++n) {
    // The number is numberOf.size() taken before insertion, so numbers follow first appearance in
    // node order, which Convert must match on any thread count.
    const auto [it, inserted] = numberOf.try_emplace(g[n], static_cast<uint32_t>(numberOf.size()));
    if (inserted) counts.push_back(0);
    expected[n] = it->second;
    ++counts[it->second];
  }
  ASSERT_TRUE(grid.Convert());
  ASSERT_EQ(grid.medium.MediumCount(), static_cast<int64_t>(numberOf.size()));
  for (int64_t n = 0; n < int64_t{nX} * nY; ++n) {
    ASSERT_EQ(grid.medium.MediumOf(n), expected[n]) << n;
    const SNodeAdmittance own = Convert(gCopy[n]);
    // Sharing a medium must give the same bits as converting the node alone.
    ASSERT_EQ(std::memcmp(grid.medium.AdmittanceOf(n).y, own.y, sizeof own.y), 0) << n;
  }
  for (uint32_t m = 0; m < counts.size(); ++m) EXPECT_EQ(grid.medium.MediumNodeCount(m), counts[m]);
  EXPECT_EQ(grid.medium.RowSpansEnd(450) - grid.medium.RowSpansBegin(450), nX);
  for (const char* text : {"n:100000", "n:200000"}) EXPECT_TRUE(grid.messages.Pane1Has(text));
}

TEST(SetNodeAdmittance, CensusWarnings) {
  TestGrid<XModeTraits> grid(12, 12);
  ASSERT_TRUE(grid.ok);
  double* g = grid.medium.SumColumn(0);
  double* n = grid.medium.SumColumn(1);
  double* b = grid.medium.SumColumn(4);
  const double c = kC;
  // Three nodes with epsilon and plasma, one of them with the addition above
  // the plasma part; two nodes with epsilon and B but no plasma.
  g[20] = 1.0;
  n[20] = 2.0 / c;
  g[21] = 1.0;
  n[21] = 3.0 / c;
  g[22] = 2.0;
  n[22] = 0.5 / c;
  g[40] = 1.0;
  b[40] = 0.2;
  g[41] = 1.0;
  b[41] = 0.2;
  ASSERT_TRUE(grid.Convert());
  // A warning is a console line, a pane-0 text and the run's last message.
  ASSERT_EQ(grid.messages.lastRun.size(), 2u);
  EXPECT_EQ(grid.messages.console, grid.messages.lastRun);
  EXPECT_EQ(grid.messages.pane0.back(), grid.messages.lastRun[1]);
  EXPECT_EQ(grid.messages.lastRun[0],
            "WARNING: 3 nodes have a positive addition of epsilon and the plasma N at once - such "
            "a node is calculated as a plasma, the addition of epsilon is right only at FREQ; in "
            "some of them the addition is larger than the plasma part - the equivalent "
            "concentration is negative and the calculation DIVERGES; put the dielectric and the "
            "plasma in different nodes");
  EXPECT_EQ(grid.messages.lastRun[1],
            "WARNING: 2 nodes have a positive addition of epsilon and the magnetic field B - B is "
            "not used in a dielectric node (only in a plasma)");
}

TEST(SetNodeAdmittance, Failures) {
  {
    TestGrid<XModeTraits> grid(12, 12);
    AdmittanceSetup setup{kFreq, kDt, 1e-3, 0};
    EXPECT_FALSE(SetNodeAdmittance(grid.medium, setup, grid.running, grid.messages, grid.error));
    EXPECT_EQ(grid.error.GetText(), "InitDielArray Number of Block < 1");
  }
  {
    TestGrid<XModeTraits> grid(12, 12);
    // w*dT/2 just above pi/3.
    const double freq = 1.0471975511963334 * 2 / kDt / (2 * 3.141592653589) * 1.000001;
    AdmittanceSetup setup{freq, kDt, 1e-3, 1};
    EXPECT_FALSE(SetNodeAdmittance(grid.medium, setup, grid.running, grid.messages, grid.error));
    EXPECT_EQ(grid.error.GetText(), "InitDielArray isn't initial very big Delta*Frequence");
  }
  {
    NodeMedium<XModeTraits> empty;
    std::atomic<int> running{1};
    testing::RecordingMessages messages;
    CKorLibError error;
    AdmittanceSetup setup{kFreq, kDt, 1e-3, 1};
    EXPECT_FALSE(SetNodeAdmittance(empty, setup, running, messages, error));
    EXPECT_EQ(error.GetText(), "InitDielArray isn't initial");
  }
}

TEST(SetNodeAdmittance, NonFiniteAdmittanceIsAnError) {
  // A concentration whose plasma frequency overflows gives E = inf and
  // admittances of inf/inf: the step must fail instead of stepping NaN.
  TestGrid<XModeTraits> grid(12, 12);
  grid.medium.SumColumn(1)[30] = 1e306;
  grid.medium.SumColumn(1)[31] = 1e306;
  EXPECT_FALSE(grid.Convert());
  EXPECT_EQ(grid.error.GetText(),
            "Error : 2 nodes have a plasma whose admittance is not finite (the plasma and "
            "magnetic terms cancel or overflow at this dT) - change N, B or the addition of "
            "epsilon there");
  EXPECT_FALSE(grid.medium.IsReady());
}

TEST(SetNodeAdmittance, CancelLeavesNoErrorAndNoMedium) {
  TestGrid<XModeTraits> grid(400, 400);
  // With running cleared before the call, Convert stops and returns false with no error text.
  grid.running = 0;
  EXPECT_FALSE(grid.Convert());
  EXPECT_FALSE(grid.error.IsError());
  EXPECT_FALSE(grid.medium.IsReady());
}

TEST(InitNodeArray, MemoryShortageAndTinyGrid) {
  NodeStateArrays<XModeTraits> state;
  NodeMedium<XModeTraits> medium;
  CKorLibError error;
  // 10^6 X-mode nodes: six state arrays and five medium sums of 8 bytes,
  // 88 MB together; each kind alone would fit into the 60 MB.
  platform::SetAvailableMemoryForTest(60000000);
  EXPECT_FALSE(InitNodeArray(1000, 1000, state, medium, error));
  platform::SetAvailableMemoryForTest(0);
  EXPECT_EQ(error.GetText(),
            "Not enough memory for space array: 88.0 MB needed, 60.0 MB available");
  EXPECT_FALSE(state.IsAllocated());
  CKorLibError error2;
  EXPECT_FALSE(InitNodeArray(1, 1, state, medium, error2));
  EXPECT_EQ(error2.GetText(), "InitNodeArray Number of Node <= 1");
}

// A graded grid large enough for several set-up bands (with runs of one
// medium and graded runs, and some all-uniform rows): the runs cover every
// row once, and each node steps with its own medium's y0 and y1.
TEST(SetNodeAdmittance, GradedGridOnSeveralBandsStepsEveryNodesOwnAdmittance) {
  constexpr int nX = 600, nY = 400;
  TestGrid<XModeTraits> grid(nX, nY);
  double* g = grid.medium.SumColumn(0);
  for (int iy = 0; iy < nY; ++iy)
    for (int ix = 0; ix < nX; ++ix)
      g[grid.Node(ix, iy)] =
          ix < 100 || iy % 37 == 5 ? 2.0 : 1.0 + 0.001 * ((ix * 7 + iy * 13) % 500);
  ASSERT_TRUE(grid.Convert()) << grid.error.GetText();
  const NodeMedium<XModeTraits>& m = grid.medium;
  int64_t gradedNodes = 0;
  for (int iy = 0; iy < nY; ++iy) {
    int column = 0;
    for (const StepRun* r = m.RowRunsBegin(iy); r != m.RowRunsEnd(iy); ++r) {
      ASSERT_EQ(r->first, column) << "row " << iy;
      for (int c = r->first; c < r->first + r->count; ++c) {
        const SNodeAdmittance& own = m.AdmittanceOf(grid.Node(c, iy));
        // A negative graded marks a run of one medium read from the table; otherwise graded is the
        // offset of the run's first node in the GradedY arrays.
        const double y0 = r->graded < 0 ? m.AdmittanceTable()[r->medium].y[0]
                                        : m.GradedY(0)[r->graded + c - r->first];
        const double y1 = r->graded < 0 ? m.AdmittanceTable()[r->medium].y[1]
                                        : m.GradedY(1)[r->graded + c - r->first];
        ASSERT_EQ(y0, own.y[0]) << c << ", " << iy;
        ASSERT_EQ(y1, own.y[1]) << c << ", " << iy;
      }
      if (r->graded >= 0) {
        EXPECT_EQ(r->graded, gradedNodes);  // graded values in row order
        gradedNodes += r->count;
      }
      column += r->count;
    }
    EXPECT_EQ(column, nX) << "row " << iy;
  }
  EXPECT_EQ(m.GradedNodeCount(), gradedNodes);
  // Worked: 500 graded columns times 389 rows = 194500 nodes.
  EXPECT_EQ(gradedNodes, int64_t{nX - 100} * (nY - 11));  // all but the uniform nodes
}

// The zero fill of the grid's arrays: every node of every array on any
// number of threads and rows, nothing past the arrays.
TEST(InitNodeArray, ZeroFillCoversEveryRowOnAnyThreadCount) {
  // The cases include grids of one and two rows, which have no interior rows, and more threads
  // than rows.
  for (const auto& [nX, nY, threads] : std::vector<std::tuple<int, int, int>>{
           {7, 1, 1}, {7, 2, 3}, {5, 3, 4}, {9, 40, 3}, {64, 257, 8}, {3, 1000, 16}}) {
    SCOPED_TRACE(::testing::Message() << nX << " x " << nY << " on " << threads);
    const int64_t nodes = int64_t{nX} * nY;
    // Each array holds one extra 7.5 past its nodes; that value surviving shows nothing is written
    // past nX*nY.
    std::vector<std::vector<double>> arrays(3, std::vector<double>(nodes + 1, 7.5));
    std::vector<double*> pointers;
    for (auto& a : arrays) pointers.push_back(a.data());
    ZeroNodeRows(pointers, nX, nY, threads);
    for (const auto& a : arrays) {
      for (int64_t n = 0; n < nodes; ++n) ASSERT_EQ(a[n], 0.0) << n;
      EXPECT_EQ(a[nodes], 7.5);
    }
  }
}

}  // namespace
}  // namespace kor::core
