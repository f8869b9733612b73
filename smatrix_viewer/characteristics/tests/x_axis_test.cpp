// Frequency units of the X axis, Home and End.

#include <gtest/gtest.h>

#include "smatrix_viewer/characteristics/x_range_commands.h"
#include "smatrix_viewer/characteristics/x_units.h"

using namespace kor;

namespace {

TEST(XUnits, OneToTwoGigahertzInEveryUnit) {
  SMatrixXUnits units;
  // A user factor of 1e-9 from hertz makes code 4 read like gigahertz, so 1e9 Hz maps to 1 in
  // both.
  units.SetUserUnit(1e-9, "ns^-1");
  struct Case {
    int code;
    const char* name;
    double low, high;
  };
  // Codes 7 and -1 have no entry and take the gigahertz name and scale.
  const Case cases[] = {{0, "Freq GHz", 1, 2},     {1, "Freq MHz", 1000, 2000},
                        {2, "Freq KHz", 1e6, 2e6}, {3, "Freq Hz", 1e9, 2e9},
                        {4, "ns^-1", 1, 2},        {7, "Freq GHz", 1, 2},
                        {-1, "Freq GHz", 1, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(units.Name(c.code), c.name) << c.code;
    EXPECT_DOUBLE_EQ(units.WorldX(c.code, 1e9), c.low) << c.code;
    EXPECT_DOUBLE_EQ(units.WorldX(c.code, 2e9), c.high) << c.code;
  }
}

TEST(XUnits, FactorsFromHertz) {
  SMatrixXUnits units;
  EXPECT_EQ(units.Factor(0), 1e-9);
  EXPECT_EQ(units.Factor(1), 1e-6);
  EXPECT_EQ(units.Factor(2), 1e-3);
  EXPECT_EQ(units.Factor(3), 1.0);
  // Before SetUserUnit the user unit has factor 0 and an empty name; an unlisted code 12 falls
  // back to the gigahertz factor.
  EXPECT_EQ(units.Factor(4), 0.0);
  EXPECT_EQ(units.Name(4), "");
  EXPECT_EQ(units.Factor(12), 1e-9);
  // A 150-character name is stored cut to kMaxUserXUnitName, 99 characters.
  units.SetUserUnit(2.5, std::string(150, 'u'));
  EXPECT_EQ(units.Factor(4), 2.5);
  EXPECT_EQ(units.Name(4), std::string(99, 'u'));
}

class HomeEnd : public ::testing::Test {
 protected:
  const std::vector<double> a_{2e9, 5e9, 8e9};
  const std::vector<double> b_{1.5e9, 4e9, 9e9};
  const std::vector<double> empty_;
  // Two graphs with points on either side of an empty one, which Home and End must pass over.
  std::vector<std::span<const double>> Shown() const { return {a_, empty_, b_}; }
};

TEST_F(HomeEnd, KeepTheWidthAtTheOuterFrequencies) {
  // Home: the lowest first frequency is b_'s 1.5e9, times 1e-9 gives 1.5, and the width 4 of [0,
  // 4] gives [1.5, 5.5]. End: the highest last is 9e9, so [5, 9]. In MHz the width 500 gives
  // [1500, 2000].
  const std::optional<XRange> home = HomeXRange(false, Shown(), {0, 4}, 1e-9);
  ASSERT_TRUE(home);
  EXPECT_DOUBLE_EQ(home->min, 1.5);
  EXPECT_DOUBLE_EQ(home->max, 5.5);
  const std::optional<XRange> end = EndXRange(false, Shown(), {0, 4}, 1e-9);
  ASSERT_TRUE(end);
  EXPECT_DOUBLE_EQ(end->min, 5);
  EXPECT_DOUBLE_EQ(end->max, 9);
  const std::optional<XRange> homeMHz = HomeXRange(false, Shown(), {100, 600}, 1e-6);
  ASSERT_TRUE(homeMHz);
  EXPECT_DOUBLE_EQ(homeMHz->min, 1500);
  EXPECT_DOUBLE_EQ(homeMHz->max, 2000);
}

TEST_F(HomeEnd, NothingWhileTheXRangeIsAutomaticOrNoShownGraphHasPoints) {
  EXPECT_FALSE(HomeXRange(true, Shown(), {0, 4}, 1e-9));
  EXPECT_FALSE(EndXRange(true, Shown(), {0, 4}, 1e-9));
  // A list holding only an empty graph, or no graph at all, has no edge frequency.
  EXPECT_FALSE(HomeXRange(false, {empty_}, {0, 4}, 1e-9));
  EXPECT_FALSE(EndXRange(false, {}, {0, 4}, 1e-9));
}

}  // namespace
