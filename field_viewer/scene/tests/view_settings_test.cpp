// Display settings: construction and Default values, and the profile values
// written and read back, checked against the strings worked out by hand.

#include "field_viewer/scene/view_settings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "field_viewer/scene/tests/section_test_store.h"
#include "field_viewer/scene/view_settings_profile.h"

using namespace kor;

namespace {

// Prefix of every stored value name; tests build each name as P plus the member's name.
const std::string P = "#KOR_GraphOutFld_";

// Some field level colours are checked against fixed packed values; the permittivity colours are
// checked channel by channel against their arithmetic rule.
TEST(ViewSettings, DefaultLevelColoursFollowTheirRules) {
  const ViewSettings s;
  EXPECT_EQ(s.ColorZField[0], 0x00FF0064u);
  EXPECT_EQ(s.ColorZField[1], 0x00DC2364u);
  EXPECT_EQ(s.ColorZField[6], 0x002DD264u);
  EXPECT_EQ(s.ColorZField[7], 0x0096FF00u);
  EXPECT_EQ(s.ColorZField[13], 0x00962DD2u);
  EXPECT_EQ(s.ColorZField[14], 0x006400FFu);
  EXPECT_EQ(s.ColorZField[19], 0x00FFFFFFu);
  // Red 65 rising by 10 per level, green 255, blue 190 falling by 10.
  for (int level = 0; level < kLevelCount; ++level) {
    EXPECT_EQ(ColorRed(s.ColorZEps[level]), 65 + 10 * level) << level;
    EXPECT_EQ(ColorGreen(s.ColorZEps[level]), 255) << level;
    EXPECT_EQ(ColorBlue(s.ColorZEps[level]), 190 - 10 * level) << level;
  }
}

// The default font is scaled to the device resolution: at 96 the height is 16 and the width 5. A
// resolution of 0 gives zero sizes.
TEST(ViewSettings, DefaultFontAtTheDeviceResolution) {
  const LogFont at96 = DefaultAxisFont(96);
  EXPECT_EQ(at96.height, 16);
  EXPECT_EQ(at96.width, 5);
  EXPECT_EQ(at96.weight, 400);
  EXPECT_EQ(at96.charSet, 128);
  EXPECT_EQ(at96.faceName, "TimesET");
  EXPECT_EQ(DefaultAxisFont(0).height, 0);
  EXPECT_EQ(DefaultAxisFont(0).width, 0);
}

// Loading from an empty store must leave every member as constructed. Saving both objects and
// comparing the sections checks all stored values at once rather than member by member.
TEST(ViewSettings, EmptyProfileGivesTheConstructionValues) {
  ViewSettings s;
  SectionTestStore store;
  LoadViewSettings(s, store);
  const ViewSettings constructed;
  SectionTestStore a, b;
  SaveViewSettings(s, a);
  SaveViewSettings(constructed, b);
  EXPECT_EQ(a.Values(), b.Values());
  EXPECT_EQ(ReadStoredEpsType(store), 0);
}

// The expected map pins the exact text of each value, including the space-separated number lists.
// A change in order, separator or number format of any value fails here.
TEST(ViewSettings, FirstSaveWritesAll34ValuesWithTheirStrings) {
  SectionTestStore store;
  SaveViewSettings(ViewSettings(), store);
  const std::map<std::string, std::string> expected = {
      {P + "PropertyPageNumber", "0"},
      {P + "ColorResolution", "0"},
      {P + "EpsType", "0"},
      {P + "DrawFieldModulFlag", "0"},
      {P + "TopologyColor_EpsMetMagInp", "15132160 13816530 13166200 16711935 6579400"},
      {P + "Topology", "0 1 1 0 100 0 0 1 1 1 1 1"},
      {P + "DrFl", "1 1"},
      {P + "DrFlSurface", "0"},
      {P + "DrFlLine", "1"},
      {P + "FlXSize", "1"},
      {P + "FlYSize", "1"},
      {P + "FlZSize", "1"},
      {P + "Fl23D", "0"},
      {P + "Blend", "100"},
      {P + "Xmin", "-1"},
      {P + "Xmax", "1"},
      {P + "Ymin", "-1"},
      {P + "Ymax", "1"},
      {P + "Zmin", "-1"},
      {P + "Zmax", "0"},
      {P + "XAngle", "0"},
      {P + "YAngle", "0"},
      {P + "ZAngle", "0"},
      {P + "XTranslate", "-0.25"},
      {P + "YTranslate", "-0.25"},
      {P + "ZTranslate", "-4.5"},
      {P + "DrFlAxies", "0"},
      {P + "ColorAxies", "255 255 0"},
      {P + "Dr_FlAxiesSize", "0 0 0 0"},
      {P + "FontNameAxies", "TimesET"},
      {P + "FontAxies", "0 128 400 0 3 1 0 0 0 0 0 0 0"},
      {P + "ColorZField",
       "16711780 14426980 12142180 9857380 7572580 5287780 3002980 9895680 9886755 9877830 9868905 "
       "9859980 9851055 9842130 6553855 6575103 6596351 6617599 65535 16777215"},
      {P + "ColorZEps",
       "12517185 11861835 11206485 10551135 9895785 9240435 8585085 7929735 7274385 6619035 "
       "5963685 "
       "5308335 4652985 3997635 3342285 2686935 2031585 1376235 720885 65535"},
      {P + "EpsParam", "0 80 0 0 1 0 -1 0"},
  };
  EXPECT_EQ(store.Values().size(), 34u);
  EXPECT_EQ(store.Values(), expected);
}

// Reals keep six significant digits: 0.001234567 is stored as 0.00123457 and 12.3456789f as
// 12.3457, while 1e-05 keeps its exponent form inside the EpsParam list.
TEST(ViewSettings, RealsKeepSixSignificantDigits) {
  ViewSettings s;
  s.Xmin = 0.001234567;
  s.YAngle = 12.3456789f;
  s.EpsZmax = 1e-05;
  SectionTestStore store;
  SaveViewSettings(s, store);
  EXPECT_EQ(store.Read(P + "Xmin"), "0.00123457");
  EXPECT_EQ(store.Read(P + "YAngle"), "12.3457");
  EXPECT_EQ(store.Read(P + "EpsParam"), "0 80 0 0 1 0 1e-05 0");
}

// Under a locale with a decimal comma, saved reals must still use a point, and a stored "2.5" must
// still load as 2.5. If the locale cannot be set, ASSERT_NE ends the test before anything changes.
TEST(ViewSettings, NumbersIgnoreADecimalCommaLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "scripts/install-deps makes this locale";
  ViewSettings s;
  s.Xmin = 0.001234567;
  SectionTestStore store;
  SaveViewSettings(s, store);
  store.Write(P + "Zmax", "2.5");
  ViewSettings back;
  LoadViewSettings(back, store);
  // The locale is put back before the checks, so later tests run under the previous locale
  // whatever these results are.
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_EQ(store.Read(P + "Xmin"), "0.00123457");
  EXPECT_EQ(back.Zmax, 2.5);
}

TEST(ViewSettings, StoredEpsType) {
  // Values out of the accepted range (7, −1), non-numbers and a missing value all give 0. A
  // leading space is skipped, so " 1" reads as 1.
  const std::vector<std::pair<std::string, int>> cases = {{"", 0},   {"2", 2}, {"3", 3}, {"7", 0},
                                                          {"-1", 0}, {"x", 0}, {" 1", 1}};
  for (const auto& [text, type] : cases) {
    SectionTestStore store;
    if (!text.empty()) store.Write(P + "EpsType", text);
    EXPECT_EQ(ReadStoredEpsType(store), type) << "'" << text << "'";
  }
}

// SetDefaultParameters keeps the members set first and checked unchanged afterwards: modulus flag,
// eps type, level colours, metal and eps colours and page number. It resets the 2-D/3-D switches,
// translations, range and size switches. A font height of 16 shows that the resolution passed in
// is used.
TEST(ViewSettings, DefaultCommandKeepsItsListedMembers) {
  ViewSettings s;
  s.DrawFieldModulFlag = 1;
  s.EpsType = 2;
  s.ColorZField[3] = 0x123456;
  s.ColorZEps[4] = 0x654321;
  s.MetalColor = 1;
  s.EpsColor = 2;
  s.PropertyPageNumber = 5;
  s.Fl23D = 1;
  s.Topology3D = 1;
  s.Eps3D = 1;
  s.XTranslate = 3.0f;
  s.Zmax = 7.0;
  s.FlXSize = 0;
  SetDefaultParameters(s, 96);
  EXPECT_EQ(s.DrawFieldModulFlag, 1);
  EXPECT_EQ(s.EpsType, 2);
  EXPECT_EQ(s.ColorZField[3], 0x123456u);
  EXPECT_EQ(s.ColorZEps[4], 0x654321u);
  EXPECT_EQ(s.MetalColor, 1u);
  EXPECT_EQ(s.EpsColor, 2u);
  EXPECT_EQ(s.PropertyPageNumber, 5);
  EXPECT_EQ(s.Fl23D, 0);
  EXPECT_EQ(s.Topology3D, 0);
  EXPECT_EQ(s.Eps3D, 0);
  EXPECT_FLOAT_EQ(s.XTranslate, -0.25f);
  EXPECT_EQ(s.Zmax, 0.0);
  EXPECT_EQ(s.FlXSize, 1);
  EXPECT_EQ(s.FontAxies.height, 16);
}

// Nearly every member is moved off its default, then saved, loaded into fresh settings and saved
// again. Equal sections show that each stored value round-trips.
TEST(ViewSettings, EveryValueReadsBackWhatWasWritten) {
  ViewSettings s;
  s.PropertyPageNumber = 3;
  s.ColorResolution = 1;
  s.DrawFieldModulFlag = 1;
  s.EpsColor = 0x010203;
  s.AbsorberColor = 0x0A0B0C;
  s.TopologyReserved = 4;
  s.BoundaryAbsorber = 0;
  s.TopologyBlend = 37;
  s.DrFlReserved = 0;
  s.Proportional = 0;
  s.DrFlSurface = 1;
  s.DrFlLine = 0;
  s.FlXSize = s.FlYSize = s.FlZSize = 0;
  s.Fl23D = 1;
  s.Blend = 55;
  s.Xmin = 0.0015;
  s.Xmax = 0.25;
  s.Ymin = 0.5;
  s.Ymax = 0.75;
  s.Zmin = -3.5;
  s.Zmax = 2.25;
  s.XAngle = -30.5f;
  s.YAngle = 45.0f;
  s.ZAngle = 10.25f;
  s.XTranslate = 0.5f;
  s.YTranslate = -0.125f;
  s.ZTranslate = -5.0f;
  s.DrFlAxies = 1;
  s.ColorAxies = 0x00102030;
  s.SizeScaleX = s.SizeScaleY = s.FieldZScale = 1;
  s.AxiesSizeReserved = 9;
  s.FontAxies.faceName = "DejaVu Sans";
  s.FontAxies.height = -20;
  s.FontAxies.italic = 1;
  s.FontAxies.quality = 200;
  s.ColorZField[19] = 0x00ABCDEF;
  s.ColorZEps[0] = 0x00FEDCBA;
  s.Eps3D = 1;
  s.EpsBlend = 40;
  s.EpsLine = s.EpsSurface = s.EpsZScale = 1;
  s.EpsAutoZ = 0;
  s.EpsZmax = 12.5;
  s.EpsZmin = 1.5;
  SectionTestStore store;
  SaveViewSettings(s, store);
  ViewSettings back;
  LoadViewSettings(back, store);
  // EpsType is copied in through ReadStoredEpsType before the second save, so the comparison also
  // covers that value.
  back.EpsType = ReadStoredEpsType(store);
  SectionTestStore again;
  SaveViewSettings(back, again);
  EXPECT_EQ(again.Values(), store.Values());
  EXPECT_EQ(back.Xmin, 0.0015);
  EXPECT_EQ(back.ColorAxies, 0x00102030u);
  EXPECT_EQ(back.FontAxies.faceName, "DejaVu Sans");
}

// A value that is malformed keeps every member whose number is missing.
struct MalformedCase {
  // The value name without the P prefix; text is the raw string stored under it.
  std::string name;
  std::string text;
};

// Each value alone in a profile reads as if the profile had none.
void ExpectEachReadsAsTheDefaults(const std::vector<MalformedCase>& cases) {
  // Each case gets a fresh store holding only that value. After loading, saving must give the same
  // section as constructed settings, so the value may change no member.
  for (const MalformedCase& c : cases) {
    SectionTestStore store;
    store.Write(P + c.name, c.text);
    ViewSettings s;
    LoadViewSettings(s, store);
    SectionTestStore a, b;
    SaveViewSettings(s, a);
    SaveViewSettings(ViewSettings(), b);
    EXPECT_EQ(a.Values(), b.Values()) << c.name << " = '" << c.text << "'";
  }
}

// The cases cover non-numbers, NaN and infinities, reals too large for double or float, an integer
// too large for int, and a lone sign or point.
TEST(ViewSettings, MalformedValuesKeepTheMembers) {
  const std::vector<MalformedCase> cases = {
      {"Xmin", "abc"},         {"Xmin", "nan"},          {"Xmin", "inf"},
      {"Xmax", "-inf"},        {"Zmin", "1e999"},        {"XAngle", "nan"},
      {"XTranslate", "1e300"}, {"Blend", "12345678901"}, {"Topology", "x 1"},
      {"DrFl", "."},           {"FontAxies", "-"},       {"EpsParam", "a b"},
      {"ColorZField", "z"},    {"ColorAxies", "red"},
  };
  ExpectEachReadsAsTheDefaults(cases);
}

// A hand-edited integer beyond the int range is unreadable in every value,
// also where a real is stored: the member keeps its default.
TEST(ViewSettings, IntegersBeyondTheIntRangeKeepTheDefaults) {
  // 2147483648 and −2147483649 lie one past each end of a 32-bit int. They are rejected even in
  // Xmin, which holds a real.
  const std::vector<MalformedCase> cases = {
      {"XTranslate", "99999999999999999999"},
      {"ZTranslate", "-99999999999999999999"},
      {"XAngle", "99999999999999999999"},
      {"Xmin", "2147483648"},
      {"Zmax", "99999999999999999999"},
      {"FlXSize", "99999999999999999999"},
      {"Fl23D", "-2147483649"},
      {"Topology", "99999999999999999999 1"},
      {"EpsParam", "0 80 0 0 1 0 99999999999999999999 0"},
  };
  ExpectEachReadsAsTheDefaults(cases);
  // The largest ints, and large reals in the writer's own form, still read.
  SectionTestStore store;
  // A float cannot hold −2147483647 exactly. The member and the literal both round to the same
  // nearest float, so the equality holds.
  store.Write(P + "YTranslate", "-2147483647");
  store.Write(P + "Zmax", "1e+20");
  ViewSettings s;
  LoadViewSettings(s, store);
  EXPECT_EQ(s.YTranslate, -2147483647.0f);
  EXPECT_EQ(s.Zmax, 1e20);
}

// Hand-edited numbers outside what the commands produce read as the
// defaults: an opacity of -50 would hide the map, a switch of 2 would
// count as on and a 2-D/3-D value of 2 would draw the layer nowhere.
TEST(ViewSettings, ValuesOutsideTheirRangeKeepTheDefaults) {
  // Each case is just outside its range: opacities 0 to 100, switches 0 or 1, small choice lists,
  // angle magnitudes, and font sizes with magnitude up to 1000.
  const std::vector<MalformedCase> cases = {
      {"Blend", "-50"},
      {"Blend", "101"},
      {"Topology", "0 1 1 0 -1 0 0 1 1 1 1 1"},
      {"Topology", "0 2 1 0 100 0 0 1 1 1 1 1"},
      {"EpsParam", "0 250 0 0 1 0 -1 0"},
      {"EpsParam", "-1 80 0 0 1 0 -1 0"},
      {"Fl23D", "2"},
      {"DrFlLine", "5"},
      {"FlXSize", "-1"},
      {"DrFl", "1 7"},
      {"Dr_FlAxiesSize", "3 0 0 0"},
      {"ColorResolution", "9"},
      {"DrawFieldModulFlag", "-3"},
      {"PropertyPageNumber", "4"},
      {"DrFlAxies", "2"},
      // No key press turns this far, and a float of it no longer turns;
      // a letter height the error screen would draw a page high.
      {"XAngle", "1e30"},
      {"YAngle", "-3e+38"},
      {"ZAngle", "16777218"},
      {"FontAxies", "100000 128 400 0 3 1 0 0 0 0 0 0 0"},
      {"FontAxies", "-1001 128 400 0 3 1 0 0 0 0 0 0 0"},
  };
  ExpectEachReadsAsTheDefaults(cases);
  // The numbers after one out of range are still read; the ends of the
  // ranges are taken.
  SectionTestStore store;
  // In EpsParam, −5 is outside the opacity range, so EpsBlend keeps 80. Eps3D before it and
  // EpsSurface and EpsZmax after it are still read. In Topology, 0 is the lowest opacity accepted.
  store.Write(P + "EpsParam", "1 -5 1 1 0 1 4 2");
  store.Write(P + "Topology", "0 1 1 1 0 0 0 1 1 1 1 1");
  store.Write(P + "Blend", "0");
  // −16777216 is −2^24, the largest magnitude at which a float still holds every integer, and it
  // is accepted. 722 shows that angles beyond one turn are not folded back.
  store.Write(P + "XAngle", "-16777216");
  store.Write(P + "YAngle", "722");
  ViewSettings s;
  LoadViewSettings(s, store);
  EXPECT_EQ(s.XAngle, -16777216.0f);
  EXPECT_EQ(s.YAngle, 722.0f);
  EXPECT_EQ(s.Eps3D, 1);
  EXPECT_EQ(s.EpsBlend, 80);
  EXPECT_EQ(s.EpsSurface, 1);
  EXPECT_EQ(s.EpsZmax, 4.0);
  EXPECT_EQ(s.TopologyBlend, 0);
  EXPECT_EQ(s.Blend, 0);
}

// A height of −1000 and a width of 1000 lie exactly at the size limit and are taken.
TEST(ViewSettings, FontSizesAtTheLimitAreTaken) {
  SectionTestStore store;
  store.Write(P + "FontAxies", "-1000 128 400 1000 3 1 0 0 0 0 0 0 0");
  ViewSettings s;
  LoadViewSettings(s, store);
  EXPECT_EQ(s.FontAxies.height, -1000);
  EXPECT_EQ(s.FontAxies.width, 1000);
}

TEST(ViewSettings, ShortValuesSetTheirLeadingMembers) {
  SectionTestStore store;
  // With three numbers, only the first three members are set; Topology3D and TopologyBlend keep
  // their defaults.
  store.Write(P + "Topology", "1 0 0");
  store.Write(P + "EpsParam", "1 30 1 1 0 1 nan 5");
  ViewSettings s;
  LoadViewSettings(s, store);
  EXPECT_EQ(s.TopologyReserved, 1);
  EXPECT_EQ(s.TopologyLine, 0);
  EXPECT_EQ(s.TopologySurface, 0);
  EXPECT_EQ(s.Topology3D, 0);
  EXPECT_EQ(s.TopologyBlend, 100);
  EXPECT_EQ(s.EpsBlend, 30);
  EXPECT_EQ(s.EpsZScale, 1);
  // The NaN stops the reading: EpsZmin keeps its value too.
  EXPECT_EQ(s.EpsZmax, -1.0);
  EXPECT_EQ(s.EpsZmin, 0.0);
}

TEST(ViewSettings, FontAndColourNumbersAreLimited) {
  SectionTestStore store;
  // The charSet and outPrecision fields arrive as their low eight bits: 384 gives 128 and 259
  // gives 3. The height 5000 and width −2000 are over the limit.
  store.Write(P + "FontAxies", "5000 384 700 -2000 259 1 1 0 0 0 0 0 0");
  store.Write(P + "FontNameAxies", std::string(40, 'F'));
  // The colour channels also keep their low eight bits: 256 gives 0, 511 gives 255 and −1 gives
  // 255.
  store.Write(P + "ColorAxies", "256 511 -1");
  ViewSettings s;
  LoadViewSettings(s, store);
  // Sizes beyond 1000 keep the defaults; the numbers after them are read.
  EXPECT_EQ(s.FontAxies.height, ViewSettings().FontAxies.height);
  EXPECT_EQ(s.FontAxies.width, ViewSettings().FontAxies.width);
  EXPECT_EQ(s.FontAxies.charSet, 128);
  EXPECT_EQ(s.FontAxies.weight, 700);
  EXPECT_EQ(s.FontAxies.outPrecision, 3);
  EXPECT_EQ(s.FontAxies.italic, 1);
  // The 40-character face name is cut to its first 31 characters.
  EXPECT_EQ(s.FontAxies.faceName, std::string(31, 'F'));
  EXPECT_EQ(s.ColorAxies, MakeColorRef(0, 255, 255));
}

}  // namespace
