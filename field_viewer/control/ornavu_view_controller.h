#pragma once
// The field view without its window: the display settings and the scene of
// one view of a field document, the commands of the View menu with their
// check marks, the mouse, the "Parameters" sheet's values and the two
// status texts. The window (or a test) tells it what drawing and the
// status panes are through ViewHost; it takes part in the frame hand-off
// through its FieldViewSteps.

#include <string>

#include "field_viewer/control/sheet_pages.h"
#include "field_viewer/field_view_steps.h"
#include "field_viewer/ornavu_doc.h"
#include "field_viewer/scene/field_scene.h"
#include "field_viewer/scene/view_settings.h"
#include "platform/settings_store.h"

namespace kor {

class ViewHost {
 public:
  virtual ~ViewHost() = default;
  // Draws the scene again (when the window next paints).
  virtual void Redraw() = 0;
  // Paints now: a build has just failed and the error screen is due.
  virtual void RedrawNow() = 0;
  virtual void SetWindowStatus(const std::string& text) = 0;  // pane 0
  virtual void SetTimeStatus(const std::string& text) = 0;    // pane 1
  // The 20 level values were written by a build.
  virtual void LevelValuesChanged() = 0;
  // Command 130: open the level dialog when it is not open.
  virtual void OpenLevelDialog() = 0;
  // Command 32785 and the right button: run the parameters sheet.
  virtual void RunParametersSheet() = 0;
};

struct CommandState {
  bool enabled = true;
  bool checkable = false;
  bool checked = false;
};

class OrnavuViewController : public FieldViewSink {
 public:
  // All borrowed; they outlive the controller. logPixelsY sizes the
  // default font (0 without a device).
  OrnavuViewController(COrnavuDoc& doc, platform::SettingsStore& profile, ViewHost& host,
                       int logPixelsY);
  OrnavuViewController(const OrnavuViewController&) = delete;
  OrnavuViewController& operator=(const OrnavuViewController&) = delete;

  // The settings step of the initial update: defaults, then the profile.
  void LoadSettings();
  void SaveSettings();

  // Runs a command of the View menu; false for an unknown id.
  bool Execute(int id);
  // The check mark and enabling of a command.
  CommandState State(int id) const;

  void LeftButtonDown(int x, int y);
  void LeftButtonUp() { dragging_ = false; }
  void MouseMove(int x, int y);
  void DoubleClick();
  bool Dragging() const { return dragging_; }

  // Pane 0: the window extent, or with ValueMode the marker's value.
  std::string WindowStatusText() const;
  void ShowWindowStatus();
  // The error screen's text; empty without an error.
  std::string ErrorScreenText() const;

  // The sheet: its pages filled from the view, the whole sheet taken back
  // on OK, and the page the sheet ended on (OK or Cancel).
  SheetPages FillPages() const;
  void TakeSheet(const SheetPages& pages);
  void EndSheet(int lastPage);
  // A page's Apply while the sheet is open.
  void ApplyPlace(const PlacePage& page);
  void ApplyTopology(const TopologyPage& page);
  void ApplyEps(const EpsPage& page);
  void ApplyField(const FieldPage& page);

  ViewSettings& Settings() { return settings_; }
  const ViewSettings& Settings() const { return settings_; }
  FieldScene& Scene() { return scene_; }
  const FieldScene& Scene() const { return scene_; }
  FieldViewSteps& Steps() { return steps_; }
  COrnavuDoc& Document() { return doc_; }

  // FieldViewSink.
  CKorLibError& ViewError() override { return scene_.Error; }
  void FreeScene() override;
  void BuildScene() override;
  void DrawScene() override { host_.Redraw(); }
  void RedrawNow() override { host_.RedrawNow(); }
  void FrameRefused(const CKorLibError& documentError) override;

 private:
  void Rebuild();
  // Rebuild, draw, save.
  void CommonEnding();
  void Rotate(float ViewSettings::*angle, float by);
  void Translate(float ViewSettings::*member, float by);
  void ZoomIn(bool alongX);
  void ZoomOut(bool alongX);
  void Shift(bool alongX, int sign);
  void SetEpsType(int type);
  void TakePlace(const PlacePage& page);
  void TakeTopology(const TopologyPage& page);
  void TakeEps(const EpsPage& page);
  // The Field page without Zmin and Zmax.
  void TakeFieldExceptRange(const FieldPage& page);

  COrnavuDoc& doc_;
  platform::SettingsStore& profile_;
  ViewHost& host_;
  int logPixelsY_;
  ViewSettings settings_;
  FieldScene scene_;
  FieldViewSteps steps_;
  bool dragging_ = false;
  int lastX_ = 0, lastY_ = 0;
  // Pane 0 holds a notice (a topology left out, a frame refused) that the
  // next frame shown takes away.
  bool noticeShown_ = false;
};

}  // namespace kor
