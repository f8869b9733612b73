// The commands of the View menu on a view without a window.

#include "field_viewer/control/view_commands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "field_viewer/control/tests/control_test_support.h"
#include "field_viewer/raw_frame_layout.h"
#include "platform/c_locale.h"
#include "platform/text_lines.h"

using namespace control_test;
using namespace kor::view_command;

namespace {

struct KeyCase {
  const char* key;
  float ViewSettings::*member;
  float change;
};

TEST_F(ControllerTest, KeypadChordsMoveAndTurnTheScene) {
  const std::vector<KeyCase> cases = {
      {"Alt+Num+8", &ViewSettings::YTranslate, 0.04f},
      {"Alt+Num+2", &ViewSettings::YTranslate, -0.04f},
      {"Alt+Num+7", &ViewSettings::ZTranslate, 0.04f},
      {"Alt+Num+9", &ViewSettings::ZTranslate, 0.04f},
      {"Alt+Num+1", &ViewSettings::ZTranslate, -0.04f},
      {"Alt+Num+3", &ViewSettings::ZTranslate, -0.04f},
      {"Alt+Num+6", &ViewSettings::XTranslate, 0.04f},
      {"Alt+Num+4", &ViewSettings::XTranslate, -0.04f},
      {"Ctrl+Num+4", &ViewSettings::YAngle, -2.0f},
      {"Ctrl+Num+6", &ViewSettings::YAngle, 2.0f},
      {"Ctrl+Num+8", &ViewSettings::XAngle, -2.0f},
      {"Ctrl+Num+2", &ViewSettings::XAngle, 2.0f},
      {"Ctrl+Num+1", &ViewSettings::ZAngle, -2.0f},
      {"Ctrl+Num+3", &ViewSettings::ZAngle, -2.0f},
      {"Ctrl+Num+7", &ViewSettings::ZAngle, 2.0f},
      {"Ctrl+Num+9", &ViewSettings::ZAngle, 2.0f},
  };
  for (const KeyCase& c : cases) {
    const ViewSettings before = view_.Settings();
    const int redraws = host_.redraws;
    const int id = CommandOfKey(c.key);
    ASSERT_NE(id, 0) << c.key;
    ASSERT_TRUE(view_.Execute(id));
    EXPECT_FLOAT_EQ(view_.Settings().*c.member, before.*c.member + c.change) << c.key;
    // Only that member moved; the picture is drawn again and saved.
    for (auto m : {&ViewSettings::XAngle, &ViewSettings::YAngle, &ViewSettings::ZAngle,
                   &ViewSettings::XTranslate, &ViewSettings::YTranslate, &ViewSettings::ZTranslate})
      if (m != c.member) {
        EXPECT_EQ(view_.Settings().*m, before.*m) << c.key;
      }
    EXPECT_EQ(host_.redraws, redraws + 1) << c.key;
  }
  EXPECT_EQ(profile_.Read("#KOR_GraphOutFld_ZAngle"), "0");
}

struct ZoomCase {
  double low, high;        // the window before, metres
  double newLow, newHigh;  // after
  int automatic;           // FlXSize after
};

TEST_F(ControllerTest, ZoomInHalvesTheWindowDownToTwoGridSteps) {
  // Delta 1 mm: a quarter width below 2 mm becomes 1 mm.
  const std::vector<ZoomCase> cases = {
      {0.001, 0.007, 0.003, 0.005, 0},
      {0.000, 0.010, 0.0025, 0.0075, 0},
      {0.004, 0.005, 0.0035, 0.0055, 0},
  };
  for (const ZoomCase& c : cases) {
    view_.Settings().FlXSize = 1;
    view_.Settings().Xmin = c.low;
    view_.Settings().Xmax = c.high;
    view_.Execute(kZoomInX);
    EXPECT_EQ(view_.Settings().FlXSize, c.automatic);
    EXPECT_NEAR(view_.Settings().Xmin, c.newLow, 1e-15) << c.low << ".." << c.high;
    EXPECT_NEAR(view_.Settings().Xmax, c.newHigh, 1e-15) << c.low << ".." << c.high;
  }
}

TEST_F(ControllerTest, ZoomOutDoublesAroundTheCentreOrShowsTheWholeGrid) {
  // nX · Delta = 10 mm: a window wider than 5 mm turns the automatic size on.
  const std::vector<ZoomCase> cases = {
      {0.002, 0.004, 0.001, 0.005, 0},
      {0.002, 0.0072, 0.0, 0.0, 1},
  };
  for (const ZoomCase& c : cases) {
    view_.Settings().FlXSize = 0;
    view_.Settings().Xmin = c.low;
    view_.Settings().Xmax = c.high;
    view_.Execute(kZoomOutX);
    EXPECT_EQ(view_.Settings().FlXSize, c.automatic);
    if (c.automatic) {
      // The build took the whole grid.
      EXPECT_NEAR(view_.Settings().Xmin, 0.0, 1e-15);
      EXPECT_NEAR(view_.Settings().Xmax, 0.009, 1e-15);
    } else {
      EXPECT_NEAR(view_.Settings().Xmin, c.newLow, 1e-15);
      EXPECT_NEAR(view_.Settings().Xmax, c.newHigh, 1e-15);
    }
    EXPECT_FALSE(host_.pane0.empty());
  }
}

TEST_F(ControllerTest, DecrementAtTheGridEdgeStopsAtZeroWithoutAStatusText) {
  ViewSettings& s = view_.Settings();
  s.FlXSize = 0;
  s.Xmin = 0.0005;
  s.Xmax = 0.0045;
  host_.pane0.clear();
  view_.Execute(kDecrementX);
  EXPECT_EQ(s.Xmin, 0.0);
  EXPECT_EQ(s.Xmax, 0.0045);
  EXPECT_TRUE(host_.pane0.empty());
  // Inside the grid both move by one step, with the extent in pane 0.
  view_.Execute(kIncrementX);
  EXPECT_NEAR(s.Xmin, 0.001, 1e-15);
  EXPECT_NEAR(s.Xmax, 0.0055, 1e-15);
  ASSERT_EQ(host_.pane0.size(), 1u);
  EXPECT_EQ(host_.pane0[0], "Xmin = 3 mm; Xmax = 7.5 mm; Ymin = -3 mm; Ymax = 4 mm; Delta = 1 mm;");
}

TEST_F(ControllerTest, WithValueModeTheArrowsMoveTheMarker) {
  view_.Execute(kValue);
  view_.Execute(kIncrementX);  // places the marker with the build
  const double x0 = view_.Scene().MarkerX, y0 = view_.Scene().MarkerY;
  view_.Execute(kIncrementX);
  view_.Execute(kIncrementY);
  const double x = view_.Scene().MarkerX, y = view_.Scene().MarkerY;
  EXPECT_NEAR(x - x0, 0.001, 1e-12);
  EXPECT_NEAR(y - y0, 0.001, 1e-12);
  // The window did not move.
  EXPECT_EQ(view_.Settings().Xmin, 0.0);
  const int i = static_cast<int>(std::lround(x / 0.001));
  const int j = static_cast<int>(std::lround(y / 0.001));
  const std::string expected = platform::FormatC("X = %lg mm; Y = %lg mm; Field = %lg;", 2.0 + i,
                                                 -3.0 + j, viewer_test::Pattern(i, j));
  EXPECT_EQ(host_.pane0.back(), expected);
}

TEST_F(ControllerTest, ValueAloneChangesNothing) {
  const int redraws = host_.redraws;
  const std::map<std::string, std::string> stored = profile_.Values();
  view_.Execute(kValue);
  EXPECT_EQ(host_.redraws, redraws);
  EXPECT_TRUE(host_.pane0.empty());
  EXPECT_EQ(profile_.Values(), stored);
  EXPECT_TRUE(view_.State(kValue).checked);
}

TEST_F(ControllerTest, DragTurnsOnlyPastOnePercentOfTheLastPoint) {
  view_.LeftButtonDown(400, 300);
  view_.MouseMove(404, 303);  // 4 px is 1 % of 400, 3 px 1 % of 300
  EXPECT_EQ(view_.Settings().ZAngle, 0.0f);
  EXPECT_EQ(view_.Settings().XAngle, 0.0f);
  view_.MouseMove(409, 299);  // 5 px right of 404, 4 px up from 303
  EXPECT_EQ(view_.Settings().ZAngle, 2.0f);
  EXPECT_EQ(view_.Settings().XAngle, -2.0f);
  view_.MouseMove(300, 299);
  EXPECT_EQ(view_.Settings().ZAngle, 0.0f);
  view_.LeftButtonUp();
  view_.MouseMove(100, 100);
  EXPECT_EQ(view_.Settings().ZAngle, 0.0f);
  EXPECT_EQ(view_.Settings().XAngle, -2.0f);
}

TEST_F(ControllerTest, DoubleClickLeavesAWindowError) {
  ViewSettings& s = view_.Settings();
  s.FlXSize = 0;
  s.Xmin = 0.0042;
  s.Xmax = 0.0044;
  view_.Execute(kFieldLine);  // a toggle rebuilds
  EXPECT_EQ(view_.ErrorScreenText(), "Error : number of point along X axies < 2");
  EXPECT_GE(host_.errorScreens, 1);
  view_.DoubleClick();
  EXPECT_EQ(view_.ErrorScreenText(), "");
  EXPECT_EQ(s.FlXSize, 1);
  EXPECT_EQ(view_.Scene().WindowNX, kNX);
}

TEST_F(ControllerTest, TogglesAndTheirCheckMarks) {
  const std::vector<std::pair<int, int ViewSettings::*>> cases = {
      {kTopologyLine, &ViewSettings::TopologyLine},
      {kFieldSurface, &ViewSettings::DrFlSurface},
      {kEps3D, &ViewSettings::Eps3D},
      {kModul, &ViewSettings::DrawFieldModulFlag},
      {kProportional, &ViewSettings::Proportional},
      {kBoundaryInput, &ViewSettings::BoundaryInput},
  };
  for (const auto& [id, member] : cases) {
    const int before = view_.Settings().*member;
    view_.Execute(id);
    EXPECT_EQ(view_.Settings().*member, before ? 0 : 1) << id;
    EXPECT_EQ(view_.State(id).checked, before == 0) << id;
  }
  // Without topology layers the boundary commands are greyed.
  view_.Settings().TopologyLine = view_.Settings().TopologySurface = 0;
  EXPECT_FALSE(view_.State(kBoundaryMetal).enabled);
  EXPECT_TRUE(view_.State(kSizeScaleX).enabled);
  // Without a plasma grid only Eps+ can be chosen.
  EXPECT_TRUE(view_.State(kEpsTypeEps).enabled);
  EXPECT_FALSE(view_.State(kEpsTypeN).enabled);
}

TEST_F(ControllerTest, DefaultKeepsModulusAndSheetPage) {
  view_.Settings().DrawFieldModulFlag = 1;
  view_.Settings().PropertyPageNumber = 3;
  view_.Settings().XTranslate = 1.0f;
  view_.Settings().Fl23D = 1;
  view_.Execute(kDefault);
  EXPECT_EQ(view_.Settings().DrawFieldModulFlag, 1);
  EXPECT_EQ(view_.Settings().PropertyPageNumber, 3);
  EXPECT_EQ(view_.Settings().XTranslate, -0.25f);
  EXPECT_EQ(view_.Settings().Fl23D, 0);
  EXPECT_EQ(profile_.Read("#KOR_GraphOutFld_XTranslate"), "-0.25");
}

TEST(ViewCommands, EveryKeyBelongsToOneCommand) {
  std::map<std::string, int> seen;
  for (const CommandInfo& c : Commands())
    for (const std::string& key : c.keys) EXPECT_TRUE(seen.emplace(key, c.id).second) << key;
  EXPECT_EQ(CommandOfKey("Alt+Num+8"), kTranslateZTop);
  EXPECT_EQ(CommandOfKey("Alt+8"), 0);
}

// Zoomed in, then a rerun writes a frame of a smaller grid: its error
// screen is right, but the window stays the user's, so the next frame that
// covers it is drawn in it again.
TEST_F(ControllerTest, AFrameOfASmallerGridLeavesTheZoomedWindowAlone) {
  view_.Settings().TopologyLine = view_.Settings().TopologySurface = 0;
  const auto publish = [this](int nX, int nY) {
    viewer_test::FieldHeaderLines h;
    h.nX = std::to_string(nX);
    h.nY = std::to_string(nY);
    viewer_test::WriteBytes(
        doc_.GetPathName(),
        viewer_test::FieldHeader(h) + viewer_test::GridRows(nX, nY, 8, viewer_test::Pattern));
  };
  // The whole 10 x 8 grid of 1 mm, zoomed in: X by half, Y down to 2 mm.
  view_.Execute(kZoomIn);
  const double x0 = 0.00225, x1 = 0.00675, y0 = 0.0025, y1 = 0.0045;
  ASSERT_NEAR(view_.Settings().Xmin, x0, 1e-15);
  ASSERT_NEAR(view_.Settings().Ymax, y1, 1e-15);
  // 4 x 3 points: the window holds one column of them.
  publish(4, 3);
  view_.Steps().UpdateStep();
  EXPECT_EQ(view_.ErrorScreenText(), "Error : number of point along X axies < 2");
  EXPECT_NEAR(view_.Settings().Xmin, x0, 1e-15);
  EXPECT_NEAR(view_.Settings().Xmax, x1, 1e-15);
  EXPECT_NEAR(view_.Settings().Ymin, y0, 1e-15);
  EXPECT_NEAR(view_.Settings().Ymax, y1, 1e-15);
  // 6 x 5 points cover part of it: drawn clipped to the grid.
  publish(6, 5);
  view_.Steps().UpdateStep();
  EXPECT_EQ(view_.ErrorScreenText(), "");
  EXPECT_EQ(view_.Scene().WindowNX, 3);  // columns 2..5 of 0..5, from 2.25 mm
  EXPECT_NEAR(view_.Scene().WindowXmax, 0.005, 1e-15);
  EXPECT_NEAR(view_.Settings().Xmax, x1, 1e-15);
  // The grid of 10 x 8 again: the zoomed window, drawn whole.
  publish(10, 8);
  view_.Steps().UpdateStep();
  EXPECT_EQ(view_.ErrorScreenText(), "");
  EXPECT_EQ(view_.Scene().WindowColumn0, 2);
  EXPECT_EQ(view_.Scene().WindowNX, 5);
  EXPECT_EQ(view_.Scene().WindowRow0, 2);
  EXPECT_EQ(view_.Scene().WindowNY, 3);
  EXPECT_NEAR(view_.Scene().WindowXmin, x0, 1e-15);
  EXPECT_NEAR(view_.Scene().WindowYmax, y1, 1e-15);
  EXPECT_EQ(profile_.Read("#KOR_GraphOutFld_Xmin"), "0.00225");
}

// A leftover topology of another task beside the field file: the header
// values that place its cells decide whether it is drawn.
TEST_F(ControllerTest, ATopologyOfAnotherGridIsLeftOutWithAStatusText) {
  struct Case {
    const char* what;
    int nX, nY;
    const char* delta;
    const char* xMin;
    const char* yMin;
    bool drawn;
  };
  // The frame: 10 x 8 points of 1 mm from (2 mm, -3 mm).
  const Case cases[] = {
      {"the frame's grid", kNX, kNY, "0.001", "0.002", "-0.003", true},
      {"another nX", 12, kNY, "0.001", "0.002", "-0.003", false},
      {"another nY", kNX, 6, "0.001", "0.002", "-0.003", false},
      {"another Delta", kNX, kNY, "0.002", "0.002", "-0.003", false},
      {"another Xmin", kNX, kNY, "0.001", "0", "-0.003", false},
      {"another Ymin", kNX, kNY, "0.001", "0.002", "0.003", false},
  };
  const std::string path = doc_.GetPathName();
  const std::string topology = path.substr(0, path.size() - 3) + ".tt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTopology(topology, false, c.nX, c.nY, c.delta, c.xMin, c.yMin);
    host_.pane0.clear();
    view_.Steps().ReloadStep();
    EXPECT_EQ(view_.ErrorScreenText(), "");
    EXPECT_EQ(view_.Scene().CellCount() > 0, c.drawn);
    EXPECT_EQ(view_.Scene().OutlineCount() > 0, c.drawn);
    EXPECT_EQ(view_.Scene().BlockTpl.GetGrid(kGridPermittivity) != nullptr, c.drawn);
    EXPECT_EQ(host_.pane0.size(), c.drawn ? 0u : 1u);
  }
  ASSERT_FALSE(host_.pane0.empty());
  // Only what differs, before the file's name, which a narrow pane cuts.
  const std::string name = topology.substr(topology.rfind('/') + 1);
  EXPECT_EQ(host_.pane0.back(), "Topology not drawn: Ymin = 0.003 (field: -0.003) in file " + name);
  WriteTopology(topology, false, 12, 6, "0.002", "0.002", "-0.003");
  view_.Steps().ReloadStep();
  EXPECT_EQ(host_.pane0.back(),
            "Topology not drawn: Delta = 0.002 (field: 0.001), nX = 12 (field: 10), nY = 6 "
            "(field: 8) in file " +
                name);

  // A later frame whose topology fits: the notice goes, pane 0 shows the
  // window again; the frames after it write no pane 0.
  WriteTopology(topology, false, kNX, kNY, "0.001", "0.002", "-0.003");
  view_.Steps().ReloadStep();
  EXPECT_EQ(view_.Scene().OutlineCount() > 0, true);
  EXPECT_EQ(host_.pane0.back(), view_.WindowStatusText());
  EXPECT_EQ(host_.pane0.back().rfind("Xmin = ", 0), 0u);
  const size_t written = host_.pane0.size();
  view_.Steps().ReloadStep();
  EXPECT_EQ(host_.pane0.size(), written);
}

// The frame's file gone for a moment (renamed away and back, so still
// marked shown): the commands after it work on the frame that is shown, in
// its units, instead of on an empty document.
TEST_F(ControllerTest, AFrameGoneForAMomentLeavesTheFrameShownToTheCommands) {
  const std::string path = doc_.GetPathName();
  const std::string away = path + ".away";
  const std::string shownStatus = view_.WindowStatusText();
  ASSERT_EQ(std::rename(path.c_str(), away.c_str()), 0);
  for (int tick = 0; tick < 3; ++tick) view_.Steps().UpdateStep();
  ASSERT_TRUE(doc_.GetError().IsError());  // the reading failed
  ASSERT_EQ(std::rename(away.c_str(), path.c_str()), 0);
  EXPECT_EQ(view_.Steps().UpdateStep(), UpdateOutcome::kNothingNew);
  EXPECT_EQ(view_.WindowStatusText(), shownStatus);
  EXPECT_NE(shownStatus.find("Delta = 1 mm;"), std::string::npos) << shownStatus;

  // "+" on the grid of 1 mm steps from (2 mm, -3 mm): X 0 .. 9 mm to its
  // middle half, Y 0 .. 7 mm to one step either side of its middle.
  view_.Execute(kZoomIn);
  EXPECT_EQ(view_.ErrorScreenText(), "");
  EXPECT_NEAR(view_.Settings().Xmin, 0.00225, 1e-12);
  EXPECT_NEAR(view_.Settings().Xmax, 0.00675, 1e-12);
  EXPECT_NEAR(view_.Settings().Ymin, 0.0025, 1e-12);
  EXPECT_EQ(host_.pane0.back(),
            "Xmin = 4.25 mm; Xmax = 8.75 mm; Ymin = -0.5 mm; Ymax = 1.5 mm; Delta = 1 mm;");
  view_.Execute(kField3D);  // D
  EXPECT_EQ(view_.ErrorScreenText(), "");
  // The sheet's OK gives back the window it showed, in the frame's units.
  view_.TakeSheet(view_.FillPages());
  EXPECT_EQ(view_.ErrorScreenText(), "");
  EXPECT_NEAR(view_.Settings().Xmin, 0.00225, 1e-12);
  EXPECT_NEAR(view_.Settings().Ymax, 0.0045, 1e-12);
  EXPECT_EQ(view_.Settings().FlXSize, 0);
  EXPECT_GT(view_.Scene().CellCount(), 0);
}

// File > New: a view without a frame moves no window, so the zoom and
// arrow keys leave the stored window of the views before alone.
TEST(EmptyView, ZoomAndArrowKeysStoreNothing) {
  COrnavuDoc empty;
  SectionTestStore profile;
  profile.Write("#KOR_GraphOutFld_Xmin", "0.002");
  profile.Write("#KOR_GraphOutFld_FlXSize", "1");
  RecordingHost host;
  OrnavuViewController view(empty, profile, host, 96);
  view.LoadSettings();
  view.Steps().InitialUpdate();
  const auto stored = profile.Values();
  const ViewSettings before = view.Settings();
  for (int id : {kZoomIn, kZoomInX, kZoomInY, kZoomOut, kZoomOutX, kZoomOutY, kDecrementX,
                 kIncrementX, kDecrementY, kIncrementY}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(view.Execute(id));
    EXPECT_EQ(profile.Values(), stored);
    EXPECT_EQ(view.Settings().Xmin, before.Xmin);
    EXPECT_EQ(view.Settings().FlXSize, 1);
    EXPECT_EQ(view.Settings().Ymax, before.Ymax);
  }
  EXPECT_TRUE(host.pane0.empty());
  // A display choice is no window: L is stored as before, and there is
  // still nothing to draw, so no error either.
  view.Execute(kFieldLine);
  EXPECT_EQ(profile.Read("#KOR_GraphOutFld_DrFlLine"), "0");
  EXPECT_EQ(view.ErrorScreenText(), "");
  EXPECT_EQ(profile.Read("#KOR_GraphOutFld_Xmin"), "0.002");
  view.Steps().Close();
}

// A frame of text rows (a text field format) after the frame shown: the
// first pane says why it is not drawn, the picture and the time text stay;
// the next raw frame takes the notice away.
TEST_F(ControllerTest, AFrameOfTextIsToldInTheFirstPane) {
  const std::string path = doc_.GetPathName();
  std::string raw;
  ASSERT_TRUE(platform::ReadWholeFile(path, raw));
  const size_t header = raw.find("#KORGROFLD_nY ");
  ASSERT_NE(header, std::string::npos);
  // The frame's header and its rows printed as text, CR LF before each.
  std::string text = raw.substr(0, raw.find("\r\n", header));
  for (int j = 0; j < kNY; ++j) {
    text += "\r\n";
    for (int i = 0; i < kNX; ++i) text += platform::FormatC(" %12.5e", viewer_test::Pattern(i, j));
  }
  viewer_test::WriteBytes(path, text);
  const int cells = view_.Scene().CellCount();
  const size_t times = host_.pane1.size();
  host_.pane0.clear();
  view_.Steps().ReloadStep();
  ASSERT_EQ(host_.pane0.size(), 1u);
  EXPECT_EQ(host_.pane0.back(), std::string("Error : ") + kFrameRowsNotRawText);
  EXPECT_EQ(view_.ErrorScreenText(), "");
  EXPECT_EQ(view_.Scene().CellCount(), cells);
  EXPECT_EQ(host_.pane1.size(), times);
  viewer_test::WriteBytes(path, raw);
  view_.Steps().ReloadStep();
  EXPECT_EQ(host_.pane0.back(), view_.WindowStatusText());
}

}  // namespace
