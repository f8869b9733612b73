// The "Parameters" sheet's values between the view and its pages.

#include <gtest/gtest.h>

#include "field_viewer/control/tests/control_test_support.h"

using namespace control_test;

namespace {

// FillPages turns the stored window, in metres from the frame's origin at (2 mm, −3 mm), into
// absolute millimetres: Xmin 0.001 m becomes 1 + 2 = 3 mm and Xmax 0.004 m becomes 6 mm.
TEST_F(ControllerTest, PagesShowTheWindowInLengthUnitsAndAbsolute) {
  ViewSettings& s = view_.Settings();
  s.FlXSize = 0;
  s.Xmin = 0.001;
  s.Xmax = 0.004;
  const SheetPages pages = view_.FillPages();
  // The frame starts at 2 mm, −3 mm.
  EXPECT_DOUBLE_EQ(pages.place.Xmin, 3.0);
  EXPECT_DOUBLE_EQ(pages.place.Xmax, 6.0);
  EXPECT_DOUBLE_EQ(pages.place.Ymin, -3.0);
  EXPECT_EQ(pages.place.LongUnitName, "mm");
  EXPECT_EQ(pages.place.TimeUnitName, "ns");
  // The edits go to a copy, so pages still holds what the sheet first showed.
  SheetPages edited = pages;
  edited.place.Xmin = 4.0;
  edited.field.Zmin = 5.0;
  edited.field.Zmax = -1.0;
  edited.field.FlZSize = 0;
  edited.eps.EpsBlend = 140;
  edited.topology.TopologyBlend = -3;
  view_.TakeSheet(edited);
  // TakeSheet reverses the conversion: 4 mm − 2 mm origin = 2 mm, stored as 0.002 m, compared with
  // a tolerance because of the floating arithmetic.
  EXPECT_NEAR(s.Xmin, 0.002, 1e-15);
  // OK orders the range and limits the opacities.
  EXPECT_EQ(s.Zmin, -1.0);
  EXPECT_EQ(s.Zmax, 5.0);
  EXPECT_EQ(s.EpsBlend, 100);
  EXPECT_EQ(s.TopologyBlend, 0);
}

// SaveSettings first writes every value to the profile, so after Cancel the snapshot must differ
// only by the page number key, and Blend keeps its value of 100.
TEST_F(ControllerTest, CancelStoresOnlyThePageNumber) {
  view_.SaveSettings();
  std::map<std::string, std::string> expected = profile_.Values();
  SheetPages edited = view_.FillPages();
  edited.field.Blend = 10;
  // Cancel: the pages' values are not taken, the last page is.
  view_.EndSheet(2);
  expected["#KOR_GraphOutFld_PropertyPageNumber"] = "2";
  EXPECT_EQ(profile_.Values(), expected);
  EXPECT_EQ(view_.Settings().Blend, 100);
}

// In modulus mode Apply widens the range to ±the larger magnitude: −2..1 gives ±2 and 0.5..3 gives
// ±3. Otherwise the range is kept as entered, even when reversed.
TEST_F(ControllerTest, FieldApplyInModulusModeMakesTheRangeSymmetric) {
  struct Case {
    int modulus;
    double zmin, zmax, wantMin, wantMax;
  };
  const std::vector<Case> cases = {
      {1, -2.0, 1.0, -2.0, 2.0},
      {1, 0.5, 3.0, -3.0, 3.0},
      {0, -2.0, 1.0, -2.0, 1.0},
      {0, 4.0, 1.0, 4.0, 1.0},  // Apply sets no order
  };
  for (const Case& c : cases) {
    view_.Settings().DrawFieldModulFlag = c.modulus;
    FieldPage page = view_.FillPages().field;
    page.FlZSize = 0;
    page.Zmin = c.zmin;
    page.Zmax = c.zmax;
    view_.ApplyField(page);
    EXPECT_EQ(view_.Settings().Zmin, c.wantMin) << c.zmin << ".." << c.zmax;
    EXPECT_EQ(view_.Settings().Zmax, c.wantMax) << c.zmin << ".." << c.zmax;
  }
  // The last case applied Zmin 4, so Apply also stores the value in the profile.
  EXPECT_EQ(profile_.Read("#KOR_GraphOutFld_Zmin"), "4");
}

// Apply on a page clamps the opacity the same way OK does: 101 becomes 100.
TEST_F(ControllerTest, PageApplyClampsTheBlend) {
  EpsPage page = view_.FillPages().eps;
  page.EpsBlend = 101;
  view_.ApplyEps(page);
  EXPECT_EQ(view_.Settings().EpsBlend, 100);
}

}  // namespace
