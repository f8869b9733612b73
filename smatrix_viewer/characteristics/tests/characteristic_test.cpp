// Characteristics of a reflection coefficient against textbook values:
// VSWR = (1 + |G|) / (1 - |G|), return loss = -20 log10 |G| dB.

#include "smatrix_viewer/characteristics/characteristic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kor;

namespace {

// One row of expected values per S value. The phase columns follow SArgument's clockwise range
// (-2pi, 0], so a point at +90 degrees counter-clockwise is expected at -270.
struct TextbookCase {
  const char* name;
  std::complex<double> s;
  double vswr;
  double lossDb;
  double modulus;
  double phaseRad;
  double phaseDeg;
};

class TextbookValues : public ::testing::TestWithParam<TextbookCase> {};

// Tolerances differ per column: the loss expectations have only four decimals (6.0206 for -20
// log10 0.5), so they alone get 1e-4.
TEST_P(TextbookValues, EveryCharacteristic) {
  const TextbookCase& c = GetParam();
  EXPECT_NEAR(CharacteristicValue(Characteristic::kVswr, c.s), c.vswr, 1e-9);
  EXPECT_NEAR(CharacteristicValue(Characteristic::kLossDb, c.s), c.lossDb, 1e-4);
  EXPECT_NEAR(CharacteristicValue(Characteristic::kModulus, c.s), c.modulus, 1e-15);
  EXPECT_NEAR(CharacteristicValue(Characteristic::kPhaseRad, c.s), c.phaseRad, 1e-12);
  EXPECT_NEAR(CharacteristicValue(Characteristic::kPhaseDeg, c.s), c.phaseDeg, 1e-9);
}

constexpr double kPi = 3.141592653589793;

// Worked rows: |S| = 0.5 gives 1.5 / 0.5 = 3, 0.2 gives 1.2 / 0.8 = 1.5, and 1/3 gives (4/3) /
// (2/3) = 2. The four half rows differ only in phase, and the last row's phase is atan2 itself,
// which already lies within (-2pi, 0].
INSTANTIATE_TEST_SUITE_P(
    Values, TextbookValues,
    ::testing::Values(TextbookCase{"Half", {0.5, 0}, 3, 6.0206, 0.5, 0, 0},
                      TextbookCase{"MinusHalfJ", {0, -0.5}, 3, 6.0206, 0.5, -kPi / 2, -90},
                      TextbookCase{"MinusHalf", {-0.5, 0}, 3, 6.0206, 0.5, -kPi, -180},
                      TextbookCase{"PlusHalfJ", {0, 0.5}, 3, 6.0206, 0.5, -3 * kPi / 2, -270},
                      TextbookCase{"OneFifth", {0.2, 0}, 1.5, 13.9794, 0.2, 0, 0},
                      TextbookCase{"OneThird", {1.0 / 3, 0}, 2, 9.5424, 1.0 / 3, 0, 0},
                      TextbookCase{"OneFifthAt45Degrees",
                                   {0.2 / std::sqrt(2.0), 0.2 / std::sqrt(2.0)},
                                   1.5,
                                   13.9794,
                                   0.2,
                                   -7 * kPi / 4,
                                   -315},
                      TextbookCase{"OneFifthAtMinus45Degrees",
                                   {0.12, -0.16},
                                   1.5,
                                   13.9794,
                                   0.2,
                                   std::atan2(-0.16, 0.12),
                                   std::atan2(-0.16, 0.12) * 180 / kPi}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Characteristic, VswrAtAndAboveTheUnitCircle) {
  // |S| within 1e-4 of 1 is taken as 0.9999: 1.9999 / 0.0001.
  EXPECT_NEAR(CharacteristicValue(Characteristic::kVswr, {1, 0}), 19999, 1e-6);
  // |0.6 - 0.8i| is exactly 1 and 1.00005 lies within 1e-4 above 1, so both take the 0.9999 cap;
  // at |S| = 2 the formula runs unclamped, 3 / -1 = -3.
  EXPECT_NEAR(CharacteristicValue(Characteristic::kVswr, {0.6, -0.8}), 19999, 1e-6);
  EXPECT_NEAR(CharacteristicValue(Characteristic::kVswr, {1.00005, 0}), 19999, 1e-6);
  EXPECT_NEAR(CharacteristicValue(Characteristic::kVswr, {2, 0}), -3, 1e-12);
  EXPECT_NEAR(CharacteristicValue(Characteristic::kVswr, {0, 0}), 1, 1e-15);
}

TEST(Characteristic, TheLossOfZeroIsInfinite) {
  EXPECT_EQ(CharacteristicValue(Characteristic::kLossDb, {0, 0}),
            std::numeric_limits<double>::infinity());
  // The phase of S = 0 is pinned at 0, while its loss diverges.
  EXPECT_EQ(CharacteristicValue(Characteristic::kPhaseRad, {0, 0}), 0.0);
}

TEST(Characteristic, ModulusOfLargePartsStaysFinite) {
  // Squaring 3e300 or 4e300 overflows a double, so a plain sqrt(re^2 + im^2) would give infinity;
  // the scaled modulus must give 5e300.
  EXPECT_NEAR(SModulus({3e300, 4e300}) / 5e300, 1.0, 1e-15);
}

TEST(Characteristic, YTypesInTheOrderTheViewListsThem) {
  const std::span<const YTypeEntry> types = SMatrixYTypes();
  ASSERT_EQ(types.size(), 5u);
  // Code 4 (degrees) comes before code 3 (radians) in the listed order, so a type's position in
  // the list is not its code.
  const int codes[] = {0, 1, 2, 4, 3};
  const char* names[] = {"VSWR", "L dB", "|S|", "Phase S - grad", "Phase S - rad"};
  for (size_t k = 0; k < types.size(); ++k) {
    EXPECT_EQ(types[k].code, codes[k]);
    EXPECT_STREQ(types[k].name, names[k]);
  }
  EXPECT_EQ(SMatrixYType(3).characteristic, Characteristic::kPhaseRad);
  EXPECT_EQ(SMatrixYType(4).characteristic, Characteristic::kPhaseDeg);
  // Codes on either side of the table and far outside it all fall back to the VSWR entry.
  for (int other : {-1, 5, 99}) {
    EXPECT_STREQ(SMatrixYType(other).name, "VSWR");
    EXPECT_EQ(SMatrixYType(other).characteristic, Characteristic::kVswr);
  }
}

TEST(Characteristic, ExpressionPhasesAreWrappedOnlyOverTheUserUnit) {
  struct Case {
    int y, x;
    ExpressionKind kind;
  };
  // Wrapping needs both a phase Y code (3 or 4) and X code 4. X codes 0 and 3 and an unlisted 7
  // keep continuous phases, and an unlisted Y code 9 is VSWR even over the user unit.
  const Case cases[] = {
      {3, 4, ExpressionKind::kPhaseRadWrapped},
      {4, 4, ExpressionKind::kPhaseDegWrapped},
      {3, 0, ExpressionKind::kPhaseRad},
      {4, 3, ExpressionKind::kPhaseDeg},
      {4, 7, ExpressionKind::kPhaseDeg},
      {0, 4, ExpressionKind::kVswr},
      {1, 4, ExpressionKind::kLossDb},
      {2, 0, ExpressionKind::kModulus},
      {9, 4, ExpressionKind::kVswr},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpressionKindFor(c.y, c.x), c.kind) << c.y << " " << c.x;
}

}  // namespace
