#pragma once
// A field frame on disk for the controller (10 × 8 points, 1 mm step, in
// mm and ns, every value telling its place) and a host that records what
// the controller asks of the window.

#include <string>
#include <vector>

#include "field_viewer/control/ornavu_view_controller.h"
#include "field_viewer/scene/tests/section_test_store.h"
#include "field_viewer/tests/viewer_test_files.h"

namespace control_test {

using namespace kor;

inline constexpr int kNX = 10;
inline constexpr int kNY = 8;

class RecordingHost : public ViewHost {
 public:
  void Redraw() override { ++redraws; }
  void RedrawNow() override { ++errorScreens; }
  void SetWindowStatus(const std::string& text) override { pane0.push_back(text); }
  void SetTimeStatus(const std::string& text) override { pane1.push_back(text); }
  void LevelValuesChanged() override { ++levelUpdates; }
  void OpenLevelDialog() override { ++levelDialogs; }
  void RunParametersSheet() override { ++sheets; }

  int redraws = 0, errorScreens = 0, levelUpdates = 0, levelDialogs = 0, sheets = 0;
  std::vector<std::string> pane0, pane1;
};

inline const viewer_test::BlockText kMetalRect{
    "RECT_STAT ", "METAL", "0.001 0.004 0 0.002 0.005 0 1 0 101 0", {}};

// The topology beside the frame: a metal block, permittivity 1 everywhere,
// with or without the three plasma grids of the X-mode. Its grid is the
// frame's: nX × nY points of delta from (xMin, yMin).
inline void WriteTopology(const std::string& path, bool plasma, int nX = kNX, int nY = kNY,
                          const std::string& delta = "0.001", const std::string& xMin = "0",
                          const std::string& yMin = "0") {
  std::string bytes =
      viewer_test::TopologyHeader(viewer_test::BlockListText({kMetalRect}), std::to_string(nX),
                                  std::to_string(nY), delta, xMin, yMin);
  for (int m = 0; m < (plasma ? 4 : 1); ++m)
    bytes += viewer_test::GridRows(nX, nY, 8, [](int, int) { return 1.0; });
  viewer_test::WriteBytes(path, bytes);
}

// The frame's origin is (2 mm, −3 mm); its topology has no plasma grids.
inline std::string WriteFrame(const std::string& name = "frame.ex") {
  viewer_test::FieldHeaderLines h;
  h.nX = std::to_string(kNX);
  h.nY = std::to_string(kNY);
  h.xMin = "0.002";
  h.yMin = "-0.003";
  const std::string path = viewer_test::ScratchPath(name);
  viewer_test::WriteBytes(
      path, viewer_test::FieldHeader(h) + viewer_test::GridRows(kNX, kNY, 8, viewer_test::Pattern));
  WriteTopology(path.substr(0, path.size() - 3) + ".tt", false, kNX, kNY, "0.001", h.xMin, h.yMin);
  return path;
}

// A view of the frame after its initial update, with an empty profile.
class ControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    doc_.SetPathName(WriteFrame());
    view_.LoadSettings();
    view_.Steps().InitialUpdate();
    ASSERT_FALSE(doc_.GetError().IsError()) << doc_.GetError().GetText();
    ASSERT_FALSE(view_.Scene().Error.IsError()) << view_.Scene().Error.GetText();
  }
  void TearDown() override { view_.Steps().Close(); }

  COrnavuDoc doc_;
  SectionTestStore profile_;
  RecordingHost host_;
  OrnavuViewController view_{doc_, profile_, host_, 96};
};

}  // namespace control_test
