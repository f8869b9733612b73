// The H-mode's two-level loop against closed forms: its discrete cavity
// modes, the physical frequency they converge to, the row kernel against a
// plain loop, and its threads and stop/resume bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/time_loop.h"

namespace kor::core {
namespace {

using testing::TestGrid;
using H = HModeTraits;

constexpr double kPiExact = 3.14159265358979323846;
constexpr double kLight = 299792458.0;

// Sets both levels to the mode sin(p*pi*i/(nX-1))*sin(q*pi*j/(nY-1)),
// level m-1 scaled by cos(omega) (the mode's phase one step back).
void SetMode(TestGrid<H>& grid, int p, int q, double cosOmega) {
  const int nX = grid.params.nX, nY = grid.params.nY;
  SNodeState st = grid.state.View();
  for (int iy = 0; iy < nY; ++iy)
    for (int ix = 0; ix < nX; ++ix) {
      // At ix 0 and nX-1, and at iy 0 and nY-1, the sine argument is 0 or a whole multiple of pi,
      // so border nodes get zero up to rounding and the pattern fits fixed borders.
      const double f =
          std::sin(p * kPiExact * ix / (nX - 1)) * std::sin(q * kPiExact * iy / (nY - 1));
      st.level[H::NewestLevel(0)][grid.Node(ix, iy)] = f;
      // The older level at cos(omega)*f starts a pure standing wave; a cosOmega of 1 gives two
      // equal levels, the mode at rest at its peak.
      st.level[H::WrittenLevel(0)][grid.Node(ix, iy)] = cosOmega * f;
    }
}

// With fixed borders the mode is exact for the scheme:
// cos(omega*dT) = (4 - 4*sigma + y0)/(4 + |y0|).
TEST(HModeCavity, ModesFollowTheirClosedFormOver4000Steps) {
  // Additions 0, 2 and -0.5 give a y0 of zero, positive and negative sign, as the sign check below
  // confirms, so both signs inside |y0| are run.
  struct Case {
    double addition;
    int p, q;
  } cases[] = {{0.0, 1, 1}, {2.0, 2, 1}, {-0.5, 1, 3}};
  for (const Case& c : cases) {
    const int nX = 31, nY = 23;
    TestGrid<H> grid(nX, nY);
    ASSERT_TRUE(grid.ok);
    grid.FillSum(0, c.addition);
    ASSERT_TRUE(grid.Convert());
    const double y0 = grid.medium.MediumAdmittance(0).y[0];
    EXPECT_EQ(y0 < 0, c.addition < 0);
    const double sx = std::sin(c.p * kPiExact / (2 * (nX - 1)));
    const double sy = std::sin(c.q * kPiExact / (2 * (nY - 1)));
    // Worked for p = q = 1 on 31 x 23: sx^2 = sin^2(pi/60) = 0.00274 and sy^2 = sin^2(pi/44) =
    // 0.00508, so sigma = 0.00782. With y0 0 the cosine is 1 - sigma = 0.99218, an omega of about
    // 0.125 rad a step.
    const double sigma = sx * sx + sy * sy;
    const double omega = std::acos((4 - 4 * sigma + y0) / (4 + std::fabs(y0)));
    SetMode(grid, c.p, c.q, std::cos(omega));
    TimeLoop<H> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
    grid.params.nTmax = 4000;
    ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
    SNodeState st = grid.state.View();
    double worst = 0;
    for (int iy = 0; iy < nY; ++iy)
      for (int ix = 0; ix < nX; ++ix) {
        const double f =
            std::sin(c.p * kPiExact * ix / (nX - 1)) * std::sin(c.q * kPiExact * iy / (nY - 1));
        // After 4000 steps the mode has turned 4000*omega radians, so each node should hold
        // cos(4000*omega)*f. A 1e-9 bound over that many steps holds only if omega is the scheme's
        // own dispersion.
        worst = std::max(worst, std::fabs(st.level[H::WrittenLevel(1)][grid.Node(ix, iy)] -
                                          std::cos(omega * 4000) * f));
      }
    EXPECT_LT(worst, 1e-9) << c.addition;
  }
}

// The checks come before any node changes: the medium keeps its sums.
TEST(HModeAdmittance, FailedChecksLeaveTheMediumUnconverted) {
  const double dT = testing::CourantDt(1e-3);
  struct Case {
    double freq;
    int blocks;
    const char* error;
  } cases[] = {
      {1e10, 0, "InitDielArray Number of Block < 1"},
      // w*dT/2 just above pi/3, w*dT/2 computed as ((F + F) * pi * dT) * 0.5.
      {1.0471975511963334 / (3.141592653589 * dT) * 1.000001, 1,
       "InitDielArray isn't initial very big Delta*Frequence"},
  };
  for (const Case& c : cases) {
    TestGrid<H> grid(12, 12);
    grid.FillSum(0, 2.5);
    AdmittanceSetup setup{c.freq, dT, 1e-3, c.blocks};
    EXPECT_FALSE(SetNodeAdmittance(grid.medium, setup, grid.running, grid.messages, grid.error));
    EXPECT_EQ(grid.error.GetText(), c.error);
    EXPECT_FALSE(grid.medium.IsReady());
    ASSERT_TRUE(grid.medium.HasSumColumns());
    // Node 77 still holding the filled 2.5, with the sum columns present, shows the failed call
    // stopped before changing any node.
    EXPECT_EQ(grid.medium.SumColumn(0)[77], 2.5);
  }
  // Just at pi/3 the step is accepted.
  TestGrid<H> grid(12, 12);
  // The factor 0.999999 puts w*dT/2 just under pi/3, where the same check passes.
  AdmittanceSetup setup{1.0471975511963334 / (3.141592653589 * dT) * 0.999999, dT, 1e-3, 1};
  EXPECT_TRUE(SetNodeAdmittance(grid.medium, setup, grid.running, grid.messages, grid.error))
      << grid.error.GetText();
}

// Records the centre node's value after every step of time.
class CentreProbe : public TimeStepHook<H> {
 public:
  explicit CentreProbe(int64_t node) : node_(node) {}
  unsigned Methods() const override { return kHookWriteOutput; }
  void WriteOutput(const Context& c) override {
    // Reads the level written in the current phase, giving one centre value per WriteOutput call,
    // in step order.
    values.push_back(c.state->level[H::WrittenLevel(c.phase)][node_]);
  }
  std::vector<double> values;

 private:
  int64_t node_;
};

// The lowest mode of an a x b box with eps_r = 3, measured from the field's
// own three-level recurrence, in hertz.
double MeasuredLowestModeHz(double a, double b, double delta) {
  // With a 16 mm and delta 1 mm this gives 17 nodes, so the 16 cells span a exactly.
  const int nX = static_cast<int>(std::lround(a / delta)) + 1;
  const int nY = static_cast<int>(std::lround(b / delta)) + 1;
  TestGrid<H> grid(nX, nY, delta);
  grid.FillSum(0, 2.0);
  EXPECT_TRUE(grid.Convert());
  SetMode(grid, 1, 1, 1.0);
  CentreProbe probe(grid.Node(nX / 2, nY / 2));
  TimeLoop<H> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
  loop.SetHooks({&probe});
  grid.params.nTmax = 8;
  EXPECT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
  const std::vector<double>& u = probe.values;
  // A single discrete mode obeys u[n+1] + u[n-1] = 2 cos(omega) u[n], so three consecutive centre
  // values give cos(omega) without fitting. Omega is radians per step, turned into hertz by
  // dividing by 2*pi*dT.
  const double cosOmega = (u[3] + u[1]) / (2 * u[2]);
  return std::acos(cosOmega) / (2 * kPiExact * grid.params.dT);
}

TEST(HModeCavity, LowestModeConvergesToTheBoxResonanceAtSecondOrder) {
  const double a = 0.016, b = 0.012, epsR = 3.0;
  // For the 16 x 12 mm box at eps_r 3 this is about 9.015 GHz.
  const double exact = kLight * std::sqrt(1 / (a * a) + 1 / (b * b)) / (2 * std::sqrt(epsR));
  double errors[3];
  const double deltas[3] = {1e-3, 0.5e-3, 0.25e-3};
  for (int i = 0; i < 3; ++i) errors[i] = std::fabs(MeasuredLowestModeHz(a, b, deltas[i]) - exact);
  EXPECT_LT(errors[2] / exact, 2e-3);
  for (int i = 0; i < 2; ++i) {
    // At second order, halving delta quarters the error, so each ratio of successive errors lies
    // near 4; the 3.6 .. 4.4 window leaves room for higher-order terms.
    const double ratio = errors[i] / errors[i + 1];
    EXPECT_GT(ratio, 3.6) << i;
    EXPECT_LT(ratio, 4.4) << i;
  }
}

TEST(HModeNodePass, VacuumNodeInAUniformFieldKeepsIt) {
  TestGrid<H> grid(9, 7);
  ASSERT_TRUE(grid.Convert());
  SNodeState st = grid.state.View();
  const double u = 0.7314;
  // With y1 0.5 for a zero sum and y0 0, the update is ((4u + 0*u) * 0.5) - u = u, so the uniform
  // field must come back unchanged on both levels.
  for (int64_t n = 0; n < st.nodeCount; ++n) st.level[0][n] = st.level[1][n] = u;
  TimeLoop<H> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
  grid.params.nTmax = 6;
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
  for (int64_t n = 0; n < st.nodeCount; ++n) {
    ASSERT_EQ(st.level[0][n], u) << n;
    ASSERT_EQ(st.level[1][n], u) << n;
  }
}

// The paired kernel of a row gives the bits of the plain formula, summed
// in its order, for every width.
TEST(HModeNodePass, RowKernelEqualsAPlainLoopBitForBit) {
  for (int width = 3; width <= 40; ++width) {
    const int nX = width, rows = 3;
    std::vector<double> s(static_cast<size_t>(nX) * rows), d(s.size()), plain;
    for (size_t i = 0; i < s.size(); ++i) {
      s[i] = std::sin(0.37 * static_cast<double>(i) + 0.1) * 1.7;
      d[i] = std::cos(0.91 * static_cast<double>(i)) * 0.3;
    }
    plain = d;
    SNodeAdmittanceH y;
    y.y[0] = 7.3;
    y.y[1] = 2 / (7.3 + 4);
    // The span is the middle row's interior: node nX+1 is column 1 of row 1, and count nX-2 stops
    // before the right border. Widths 3 .. 40 give counts 1 .. 38 of both parities.
    const int64_t first = nX + 1, count = nX - 2;
    for (int64_t n = first; n < first + count; ++n)
      plain[n] =
          (((((s[n + 1] + s[n - 1]) + s[n - nX]) + s[n + nX]) + y.y[0] * s[n]) * y.y[1]) - plain[n];
    SpanSum sum;
    H::UpdateSpan({d.data(), s.data()}, y, first, count, nX, sum);
    // Comparing the whole buffer also shows rows 0 and 2 untouched.
    EXPECT_EQ(std::memcmp(d.data(), plain.data(), d.size() * sizeof(double)), 0) << width;
  }
}

// A point source that keeps its node out of the node pass, as a port does.
class PointSource : public TimeStepHook<H> {
 public:
  explicit PointSource(int64_t node) : node_(node) {}
  unsigned Methods() const override {
    return kHookExcite | kHookSaveBeforeNodePass | kHookRestoreAfterNodePass;
  }
  void Excite(const Context& c) override {
    // A decaying sine: the amplitude falls by a factor e every 50 steps, to about 0.05 by step
    // 150.
    c.state->level[H::WrittenLevel(c.phase)][node_] = std::sin(c.omegaT) * std::exp(-c.nT / 50.0);
  }
  void SaveBeforeNodePass(const Context& c) override {
    for (int s = 0; s < 2; ++s) saved_[s] = c.state->level[s][node_];
  }
  void RestoreAfterNodePass(const Context& c) override {
    // Putting back both levels undoes whatever the node pass wrote here, so this node is driven
    // only by Excite.
    for (int s = 0; s < 2; ++s) c.state->level[s][node_] = saved_[s];
  }

 private:
  int64_t node_;
  double saved_[2] = {};
};

using StopAt = testing::StopAtHook<H>;

void Prepare(TestGrid<H>& grid) {
  double* g = grid.medium.SumColumn(0);
  for (int iy = 0; iy < grid.params.nY; ++iy)
    for (int ix = 0; ix < grid.params.nX; ++ix) {
      // A disc of squared radius under 40 around (20, 14) gets addition 3, and the corner right of
      // column 30 above row 8 gets -2, so rows hold spans of several media.
      if ((ix - 20) * (ix - 20) + (iy - 14) * (iy - 14) < 40) g[grid.Node(ix, iy)] = 3.0;
      if (ix > 30 && iy < 8) g[grid.Node(ix, iy)] = -2.0;
    }
  ASSERT_TRUE(grid.Convert());
}

std::vector<double> BothLevels(TestGrid<H>& grid) {
  SNodeState st = grid.state.View();
  std::vector<double> out(st.level[0], st.level[0] + st.nodeCount);
  out.insert(out.end(), st.level[1], st.level[1] + st.nodeCount);
  return out;
}

std::vector<double> RunWithSource(int threads, int steps, int stopAt = -1) {
  TestGrid<H> grid(45, 31);
  Prepare(grid);
  PointSource source(grid.Node(9, 12));
  StopAt stop(grid.running, stopAt);
  TimeLoop<H> loop(grid.state, grid.medium, grid.params, grid.running, grid.error, grid.messages);
  loop.SetHooks({&source, &stop});
  loop.SetThreadCount(threads);
  grid.params.nTmax = steps;
  if (stopAt >= 0) {
    EXPECT_EQ(loop.RunTimeLoop(), LoopEnd::kStopped);
    // A stopAt of 41 stops at step 42, and so does 40: the stop is seen only at the next even
    // step.
    EXPECT_EQ(loop.NT(), stopAt + 2 - stopAt % 2);  // seen at the next turn boundary
    // Setting running back to 1 lets the second RunTimeLoop resume from that step up to nTmax.
    grid.running = 1;
  }
  EXPECT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
  EXPECT_EQ(loop.NT(), steps);
  return BothLevels(grid);
}

TEST(HModeLoop, ThreadsAndStopResumeGiveTheBitsOfOneUninterruptedThread) {
  const std::vector<double> one = RunWithSource(1, 300);
  double energy = 0;
  for (double v : one) energy += v * v;
  // Rules out a trivial pass, since two all-zero fields would also match bit for bit.
  EXPECT_GT(energy, 1e-3);  // the source has filled the grid
  // 40 threads exceeds the 29 interior rows of this 31-row grid.
  for (int threads : {2, 3, 7, 40}) {
    const std::vector<double> many = RunWithSource(threads, 300);
    EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(double)), 0) << threads;
  }
  const std::vector<double> resumed = RunWithSource(3, 300, 41);
  EXPECT_EQ(std::memcmp(one.data(), resumed.data(), one.size() * sizeof(double)), 0);
}

}  // namespace
}  // namespace kor::core
