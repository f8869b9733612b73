/*
 * Joins one field document, a settings profile and a ViewHost into a single view. The constructor
 * seeds the settings from defaults plus the stored eps type and routes the scene's callbacks to
 * the host. BuildScene and Rebuild turn the document's frame into the scene, and CommonEnding
 * follows each change with a rebuild, a redraw and a save. noticeShown_ records whether pane 0
 * holds a notice that the next frame's status must replace. Mouse drags turn the view, and a
 * double click resets the Z ranges and reloads through steps_.
 */
#include "field_viewer/control/ornavu_view_controller.h"

#include <cmath>
#include <cstdlib>

#include "field_viewer/frame_time_text.h"
#include "field_viewer/scene/field_frame.h"
#include "field_viewer/scene/scene_building.h"
#include "field_viewer/scene/view_settings_profile.h"
#include "platform/c_locale.h"

namespace kor {

OrnavuViewController::OrnavuViewController(COrnavuDoc& doc, platform::SettingsStore& profile,
                                           ViewHost& host, int logPixelsY)
    : doc_(doc), profile_(profile), host_(host), logPixelsY_(logPixelsY), steps_(doc, *this) {
  SetDefaultParameters(settings_, logPixelsY_);
  // Only the eps type is read from the profile here; the rest waits for LoadSettings.
  settings_.EpsType = ReadStoredEpsType(profile_);
  // The scene reaches the host only through these two callbacks.
  scene_.RedrawNow = [this] { host_.RedrawNow(); };
  scene_.LevelValuesChanged = [this] { host_.LevelValuesChanged(); };
}

void OrnavuViewController::LoadSettings() {
  SetDefaultParameters(settings_, logPixelsY_);
  LoadViewSettings(settings_, profile_);
}

void OrnavuViewController::SaveSettings() {
  SaveViewSettings(settings_, profile_);
}

void OrnavuViewController::FreeScene() {
  kor::FreeScene(scene_);
}

void OrnavuViewController::BuildScene() {
  // The topology is loaded before the frame's grid is compared with it, and the mesh is built only
  // afterwards.
  LoadTopology(settings_, scene_, doc_.GetPathName(), doc_.GetDelta());
  const std::string topologyLeftOut = LeaveOutTopologyOfAnotherGrid(scene_, FrameOf(doc_));
  Rebuild();
  host_.SetTimeStatus(FrameTimeText(doc_));
  // A new notice replaces the status text. Without one, an earlier notice is cleared; otherwise
  // pane 0 is left as it is.
  if (!topologyLeftOut.empty()) {
    host_.SetWindowStatus(topologyLeftOut);
    noticeShown_ = true;
  } else if (noticeShown_) {
    // The notice of an earlier frame goes.
    ShowWindowStatus();
  }
}

void OrnavuViewController::Rebuild() {
  // Without a frame there is nothing to build: the view keeps showing
  // nothing (File > New) or why the file could not be read.
  if (!doc_.HoldsFrame()) return;
  BuildFieldMesh(settings_, scene_, FrameOf(doc_));
}

void OrnavuViewController::CommonEnding() {
  Rebuild();
  host_.Redraw();
  SaveSettings();
}

std::string OrnavuViewController::WindowStatusText() const {
  // Window ends are stored relative to the document's origin. They are shown absolute and divided
  // by the unit scale: with x0 1, Xmin 0.5 and scale 0.001, the pane shows 1500.
  const double s = doc_.GetLongUnitScale();
  const std::string u = doc_.GetLongUnitName();
  const double x0 = doc_.GetXmin(), y0 = doc_.GetYmin();
  const ViewSettings& v = settings_;
  if (scene_.ValueMode) {
    const double x = x0 + scene_.MarkerX, y = y0 + scene_.MarkerY;
    return platform::FormatC("X = %lg %s; Y = %lg %s; Field = %lg;", x / s, u.c_str(), y / s,
                             u.c_str(), doc_.FieldValueAt(x, y));
  }
  return platform::FormatC(
      "Xmin = %lg %s; Xmax = %lg %s; Ymin = %lg %s; Ymax = %lg %s; Delta = %lg %s;",
      (x0 + v.Xmin) / s, u.c_str(), (x0 + v.Xmax) / s, u.c_str(), (y0 + v.Ymin) / s, u.c_str(),
      (y0 + v.Ymax) / s, u.c_str(), doc_.GetDelta() / s, u.c_str());
}

void OrnavuViewController::FrameRefused(const CKorLibError& documentError) {
  host_.SetWindowStatus("Error : " + documentError.GetText());
  // Marks pane 0 as holding a notice, so the next BuildScene replaces it.
  noticeShown_ = true;
}

void OrnavuViewController::ShowWindowStatus() {
  host_.SetWindowStatus(WindowStatusText());
  noticeShown_ = false;
}

std::string OrnavuViewController::ErrorScreenText() const {
  return scene_.Error.IsError() ? "Error : " + scene_.Error.GetText() : std::string();
}

void OrnavuViewController::LeftButtonDown(int x, int y) {
  dragging_ = true;
  lastX_ = x;
  lastY_ = y;
  ShowWindowStatus();
}

void OrnavuViewController::MouseMove(int x, int y) {
  if (!dragging_) return;
  // Turns only past 1 % of the last point's coordinate.
  if (std::abs(x - lastX_) > 0.01 * lastX_)
    Rotate(&ViewSettings::ZAngle, x < lastX_ ? -2.0f : 2.0f);
  if (std::abs(y - lastY_) > 0.01 * lastY_)
    Rotate(&ViewSettings::XAngle, y < lastY_ ? -2.0f : 2.0f);
  lastX_ = x;
  lastY_ = y;
}

void OrnavuViewController::DoubleClick() {
  ViewSettings& s = settings_;
  if (s.DrFlLine || s.DrFlSurface) {
    // Inverted extremes with the automatic flag set let the next reload find the Z range anew.
    // This is done only for the layers being drawn.
    s.Zmax = -kFloatMax;
    s.Zmin = kFloatMax;
    s.FlZSize = 1;
  }
  if (s.EpsLine || s.EpsSurface) {
    s.EpsZmax = -kFloatMax;
    s.EpsZmin = kFloatMax;
    s.EpsAutoZ = 1;
  }
  // After a build error, the automatic X and Y sizes are turned back on before the reload.
  if (scene_.Error.IsError()) s.FlXSize = s.FlYSize = 1;
  steps_.ReloadStep();
  host_.Redraw();
  SaveSettings();
}

}  // namespace kor
