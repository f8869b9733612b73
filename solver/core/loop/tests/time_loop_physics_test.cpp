// The loop against closed-form references: discrete eigenmodes of a
// metal-walled rectangle (border nodes held at zero), their decay in a lossy
// medium and their frequency in a plasma, and a mirrored problem.
#include <gtest/gtest.h>

#include <cmath>

#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/time_loop.h"

using namespace kor;
using namespace kor::core;

namespace kor::core {
namespace {

using testing::TestGrid;

constexpr double kPiExact = 3.14159265358979323846;

struct ModeCase {
  const char* name;
  double g;     // eps addition
  double n;     // electron concentration
  double loss;  // Y
  // Closed forms, from theta2 = (wp dT)^2 and lambda = 2cos(kx) + 2cos(ky):
  // rho = decay per step, cosOmega = cos of the phase per step.
};

// Exact discrete mode of the scheme for a uniform medium. With the spatial
// shape phi (neighbour sum = lambda*phi) the amplitude obeys
//   dielectric/loss: z^2 - y0*(lambda + 4g)*z + (1 - y0*Y) = 0, y0 = 2/(4g+4+Y)
//   plasma (no B):   z^2 - y0*(lambda - theta2)*z + 1 = 0,     y0 = 2/(4+theta2)
// so |z|^2 = (4(1+g) - Y)/(4(1+g) + Y) and cos(omega) follows.
struct ModeReference {
  double rho, omega, y1, y2;
};

ModeReference Reference(const ModeCase& c, double lambda, double dT) {
  ModeReference r{};
  r.y2 = c.loss;
  if (c.n != 0) {
    const double theta2 = c.n * 3182.6071277994392 * dT * dT;
    r.y1 = -theta2;
    r.rho = 1;
    r.omega = std::acos((lambda - theta2) / (4 + theta2));
  } else {
    const double epsr4 = 4 * (1 + c.g);
    r.y1 = 4 * c.g;
    r.rho = std::sqrt((epsr4 - c.loss) / (epsr4 + c.loss));
    r.omega = std::acos((lambda + 4 * c.g) / (r.rho * (epsr4 + c.loss)));
  }
  return r;
}

class EigenmodeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(EigenmodeTest, KeepsTheExactDiscreteModeOver4000Steps) {
  const ModeCase c = GetParam();
  const int nX = 34, nY = 26, p = 2, q = 1;
  TestGrid<XModeTraits> grid(nX, nY);
  ASSERT_TRUE(grid.ok);
  grid.FillSum(0, c.g);
  grid.FillSum(1, c.n);
  grid.FillSum(2, c.loss);
  ASSERT_TRUE(grid.Convert()) << grid.error.GetText();

  const double kx = kPiExact * p / (nX - 1), ky = kPiExact * q / (nY - 1);
  const double lambda = 2 * std::cos(kx) + 2 * std::cos(ky);
  const ModeReference ref = Reference(c, lambda, grid.params.dT);
  auto amplitude = [&](int j) { return std::pow(ref.rho, j) * std::cos(ref.omega * j); };
  auto phi = [&](int ix, int iy) {
    if (ix == 0 || iy == 0 || ix == nX - 1 || iy == nY - 1) return 0.0;
    return std::sin(kx * ix) * std::sin(ky * iy);
  };
  // Phase 0 reads level 0 from slot 3, levels -1, -2, -3 from slots 2, 1, 0;
  // slot 5 holds r of level -2, slot 4 r of level -1.
  SNodeState st = grid.state.View();
  auto r = [&](int j) { return (lambda + ref.y1) * amplitude(j) + ref.y2 * amplitude(j - 1); };
  for (int iy = 0; iy < nY; ++iy)
    for (int ix = 0; ix < nX; ++ix) {
      const int64_t n = grid.Node(ix, iy);
      const double f = phi(ix, iy);
      st.level[3][n] = amplitude(0) * f;
      st.level[2][n] = amplitude(-1) * f;
      st.level[1][n] = amplitude(-2) * f;
      st.level[0][n] = amplitude(-3) * f;
      st.accumulator[1][n] = r(-2) * f;
      st.accumulator[0][n] = r(-1) * f;
    }

  TimeLoop<XModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                             grid.messages);
  loop.SetThreadCount(2);
  for (int steps : {2000, 4000}) {
    grid.params.nTmax = steps;
    ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted) << grid.error.GetText();
    ASSERT_EQ(loop.NT(), steps);
    double worst = 0;
    for (int iy = 0; iy < nY; ++iy)
      for (int ix = 0; ix < nX; ++ix)
        worst = std::max(
            worst, std::fabs(st.level[3][grid.Node(ix, iy)] - amplitude(steps) * phi(ix, iy)));
    EXPECT_LT(worst, 1e-9) << c.name << " after " << steps << " steps";
  }
}

INSTANTIATE_TEST_SUITE_P(Media, EigenmodeTest,
                         ::testing::Values(ModeCase{"vacuum", 0, 0, 0}, ModeCase{"epsr4", 3, 0, 0},
                                           ModeCase{"plasma", 0, 3e18, 0},
                                           ModeCase{"lossy", 3, 0, 0.02}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EigenmodeTest, PlasmaRaisesTheModeFrequencyByItsClosedForm) {
  // Same mode, vacuum against plasma: the measured phase per step from the
  // simulated field must be acos((lambda - theta2)/(4 + theta2)).
  const int nX = 30, nY = 30;
  const double kx = kPiExact / (nX - 1);
  const double lambda = 2 * std::cos(kx) + 2 * std::cos(kx);
  TestGrid<XModeTraits> grid(nX, nY);
  const double n = 5e18;
  grid.FillSum(1, n);
  ASSERT_TRUE(grid.Convert());
  const double theta2 = n * 3182.6071277994392 * grid.params.dT * grid.params.dT;
  const double omegaPlasma = std::acos((lambda - theta2) / (4 + theta2));
  const double omegaVacuum = std::acos(lambda / 4);
  ASSERT_GT(omegaPlasma, omegaVacuum * 1.05);
  // Start from the mode at rest in time (a_j = cos(omegaPlasma*j)) and
  // measure the phase advance from three consecutive levels.
  SNodeState st = grid.state.View();
  const int64_t centre = grid.Node(15, 15);
  for (int iy = 1; iy < nY - 1; ++iy)
    for (int ix = 1; ix < nX - 1; ++ix) {
      const double f = std::sin(kx * ix) * std::sin(kx * iy);
      const int64_t m = grid.Node(ix, iy);
      for (int j = 0; j < 4; ++j) st.level[3 - j][m] = std::cos(-omegaPlasma * j) * f;
      for (int j = 1; j <= 2; ++j)
        st.accumulator[j - 1][m] = (lambda - theta2) * std::cos(-omegaPlasma * j) * f;
    }
  TimeLoop<XModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                             grid.messages);
  grid.params.nTmax = 400;
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
  // u(m+1) + u(m-1) = 2cos(omega) u(m) for levels 400, 399, 398 (slots 3, 2, 1).
  ASSERT_GT(std::fabs(st.level[2][centre]), 0.05);
  const double measured =
      std::acos((st.level[3][centre] + st.level[1][centre]) / (2 * st.level[2][centre]));
  EXPECT_NEAR(measured, omegaPlasma, 1e-9);
}

TEST(HModeEigenmode, DielectricModeOfTheTwoLevelScheme) {
  const int nX = 30, nY = 22;
  TestGrid<HModeTraits> grid(nX, nY);
  ASSERT_TRUE(grid.ok);
  grid.FillSum(0, 3.0);
  ASSERT_TRUE(grid.Convert());
  const double kx = kPiExact / (nX - 1), ky = 2 * kPiExact / (nY - 1);
  const double lambda = 2 * std::cos(kx) + 2 * std::cos(ky);
  const double omega = std::acos((lambda + 12) / 16);
  SNodeState st = grid.state.View();
  for (int iy = 1; iy < nY - 1; ++iy)
    for (int ix = 1; ix < nX - 1; ++ix) {
      const double f = std::sin(kx * ix) * std::sin(ky * iy);
      st.level[1][grid.Node(ix, iy)] = f;                    // level 0
      st.level[0][grid.Node(ix, iy)] = std::cos(omega) * f;  // level -1
    }
  TimeLoop<HModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                             grid.messages);
  grid.params.nTmax = 4000;
  ASSERT_EQ(loop.RunTimeLoop(), LoopEnd::kCompleted);
  double worst = 0;
  for (int iy = 1; iy < nY - 1; ++iy)
    for (int ix = 1; ix < nX - 1; ++ix)
      worst = std::max(worst,
                       std::fabs(st.level[1][grid.Node(ix, iy)] -
                                 std::cos(omega * 4000) * std::sin(kx * ix) * std::sin(ky * iy)));
  EXPECT_LT(worst, 1e-9);
}

// A grid with a dielectric and a plasma region and a pulse, built either as
// given or mirrored left to right.
void BuildAsymmetric(TestGrid<XModeTraits>& grid, bool mirrored) {
  const int nX = grid.params.nX, nY = grid.params.nY;
  auto column = [&](int ix) { return mirrored ? nX - 1 - ix : ix; };
  for (int iy = 0; iy < nY; ++iy)
    for (int ix = 0; ix < nX; ++ix) {
      const int64_t n = grid.Node(column(ix), iy);
      if (ix >= 4 && ix < 11 && iy >= 6 && iy < 19) grid.medium.SumColumn(0)[n] = 2.5;
      if (ix >= 20 && ix < 26 && iy >= 3 && iy < 9) grid.medium.SumColumn(1)[n] = 2e18;
      if (ix >= 28 && iy >= 20) grid.medium.SumColumn(2)[n] = 0.05;
    }
  ASSERT_TRUE(grid.Convert());
  SNodeState st = grid.state.View();
  st.level[3][grid.Node(column(13), 17)] = 1.0;
  st.level[2][grid.Node(column(13), 17)] = 0.5;
}

TEST(MirrorSymmetry, MirroredProblemGivesTheMirroredFieldBitForBit) {
  const int nX = 37, nY = 29;
  TestGrid<XModeTraits> a(nX, nY), b(nX, nY);
  BuildAsymmetric(a, false);
  BuildAsymmetric(b, true);
  a.params.nTmax = b.params.nTmax = 300;
  TimeLoop<XModeTraits> la(a.state, a.medium, a.params, a.running, a.error, a.messages);
  TimeLoop<XModeTraits> lb(b.state, b.medium, b.params, b.running, b.error, b.messages);
  ASSERT_EQ(la.RunTimeLoop(), LoopEnd::kCompleted);
  ASSERT_EQ(lb.RunTimeLoop(), LoopEnd::kCompleted);
  SNodeState sa = a.state.View(), sb = b.state.View();
  double largest = 0;
  for (int slot = 0; slot < 6; ++slot)
    for (int iy = 0; iy < nY; ++iy)
      for (int ix = 0; ix < nX; ++ix) {
        const double va = sa.Slot(slot, a.Node(ix, iy));
        ASSERT_EQ(va, sb.Slot(slot, b.Node(nX - 1 - ix, iy))) << slot << " " << ix << " " << iy;
        largest = std::max(largest, std::fabs(va));
      }
  EXPECT_GT(largest, 1e-3);  // the pulse has spread, the comparison is not of zeros
}

}  // namespace
}  // namespace kor::core
