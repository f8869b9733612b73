// The commands of the View menu and their check marks.

#include <map>

#include "field_viewer/control/ornavu_view_controller.h"
#include "field_viewer/control/view_commands.h"

namespace kor {
namespace {

using namespace view_command;

// The flags that a command toggles, and whether the command needs a shown
// topology to be enabled.
struct Toggle {
  // A pointer to an int flag of ViewSettings. Execute flips it between 0 and 1, and State shows
  // any nonzero value as checked.
  int ViewSettings::*member;
  bool needsTopology;
};

// Built once, on first use. Execute and State both look here before anything else, so an id listed
// here never reaches their other branches.
const std::map<int, Toggle>& Toggles() {
  static const std::map<int, Toggle> toggles = {
      {kTopologyLine, {&ViewSettings::TopologyLine, false}},
      {kTopologySurface, {&ViewSettings::TopologySurface, false}},
      {kTopology3D, {&ViewSettings::Topology3D, true}},
      {kSizeScaleX, {&ViewSettings::SizeScaleX, false}},
      {kSizeScaleY, {&ViewSettings::SizeScaleY, false}},
      {kBlockSizes, {&ViewSettings::BlockSizes, true}},
      {kLinkListSizes, {&ViewSettings::LinkListSizes, true}},
      {kBoundaryEps, {&ViewSettings::BoundaryEps, true}},
      {kBoundaryMetal, {&ViewSettings::BoundaryMetal, true}},
      {kBoundaryMagnetic, {&ViewSettings::BoundaryMagnetic, true}},
      {kBoundaryAbsorber, {&ViewSettings::BoundaryAbsorber, true}},
      {kBoundaryInput, {&ViewSettings::BoundaryInput, true}},
      {kEpsLine, {&ViewSettings::EpsLine, false}},
      {kEpsSurface, {&ViewSettings::EpsSurface, false}},
      {kEps3D, {&ViewSettings::Eps3D, false}},
      {kEpsZScale, {&ViewSettings::EpsZScale, false}},
      {kFieldLine, {&ViewSettings::DrFlLine, false}},
      {kFieldSurface, {&ViewSettings::DrFlSurface, false}},
      {kField3D, {&ViewSettings::Fl23D, false}},
      {kFieldZScale, {&ViewSettings::FieldZScale, false}},
      {kModul, {&ViewSettings::DrawFieldModulFlag, false}},
      {kProportional, {&ViewSettings::Proportional, false}},
  };
  return toggles;
}

// The commands that move the window over the grid, by the grid's step and
// size.
bool MovesOverTheGrid(int id) {
  switch (id) {
    case kZoomIn:
    case kZoomInX:
    case kZoomInY:
    case kZoomOut:
    case kZoomOutX:
    case kZoomOutY:
    case kDecrementX:
    case kIncrementX:
    case kDecrementY:
    case kIncrementY:
      return true;
    default:
      return false;
  }
}

// kEpsTypeEps gives 0 and the other three give their offset from it. State's range test and this
// offset both treat kEpsTypeEps..kEpsTypeB as one run of ids.
int EpsTypeOf(int id) {
  return id - kEpsTypeEps;
}

}  // namespace

// Returns true for every id it knows, even when a move is skipped for want of a frame. It returns
// false only from the switch's default case.
bool OrnavuViewController::Execute(int id) {
  ViewSettings& s = settings_;
  // Without a frame (File > New, a file never read) there is no grid:
  // nothing moves, and the profile keeps the window the views stored.
  if (MovesOverTheGrid(id) && !doc_.HoldsFrame()) return true;
  if (const auto it = Toggles().find(id); it != Toggles().end()) {
    // Any nonzero value becomes 0 and 0 becomes 1. CommonEnding then rebuilds, redraws and saves.
    int& flag = s.*(it->second.member);
    flag = flag == 0 ? 1 : 0;
    CommonEnding();
    return true;
  }
  switch (id) {
    case kEpsTypeEps:
    case kEpsTypeN:
    case kEpsTypeY:
    case kEpsTypeB:
      SetEpsType(EpsTypeOf(id));
      return true;
    case kValue:
      // Changes only the scene's mode, with no rebuild, redraw or save. Pane 0 shows the marker's
      // value only after the next ShowWindowStatus.
      scene_.ValueMode = scene_.ValueMode ? 0 : 1;
      return true;
    case kLevel:
      host_.OpenLevelDialog();
      return true;
    case kParameters:
      host_.RunParametersSheet();
      return true;
    case kRotateLeft:
      // Each rotate command turns by 2 about one angle, then redraws and saves without a rebuild.
      Rotate(&ViewSettings::YAngle, -2.0f);
      return true;
    case kRotateRight:
      Rotate(&ViewSettings::YAngle, 2.0f);
      return true;
    case kRotateTop:
      Rotate(&ViewSettings::XAngle, -2.0f);
      return true;
    case kRotateBottom:
      Rotate(&ViewSettings::XAngle, 2.0f);
      return true;
    case kRotateLeftY:
      Rotate(&ViewSettings::ZAngle, -2.0f);
      return true;
    case kRotateRightY:
      Rotate(&ViewSettings::ZAngle, 2.0f);
      return true;
    // The menu texts of the Y and Z rows name other axes than they move:
    // the keypad decides (8/2 up and down, 7/9 and 1/3 nearer and away).
    case kTranslateXTop:
      // Each translate step moves by 0.04, then redraws and saves without a rebuild.
      Translate(&ViewSettings::XTranslate, 0.04f);
      return true;
    case kTranslateXBottom:
      Translate(&ViewSettings::XTranslate, -0.04f);
      return true;
    case kTranslateYTop:
      Translate(&ViewSettings::ZTranslate, 0.04f);
      return true;
    case kTranslateYBottom:
      Translate(&ViewSettings::ZTranslate, -0.04f);
      return true;
    case kTranslateZTop:
      Translate(&ViewSettings::YTranslate, 0.04f);
      return true;
    case kTranslateZBottom:
      Translate(&ViewSettings::YTranslate, -0.04f);
      return true;
    case kZoomIn:
      // Zooming both axes runs the X and Y halves one after the other. Each half rebuilds,
      // redraws, saves and sets the status on its own.
      ZoomIn(true);
      ZoomIn(false);
      return true;
    case kZoomInX:
    case kZoomInY:
      // kZoomInX picks the X axis and kZoomInY the Y axis.
      ZoomIn(id == kZoomInX);
      return true;
    case kZoomOut:
      ZoomOut(true);
      ZoomOut(false);
      return true;
    case kZoomOutX:
    case kZoomOutY:
      ZoomOut(id == kZoomOutX);
      return true;
    case kDecrementX:
    case kIncrementX:
      Shift(true, id == kIncrementX ? 1 : -1);
      return true;
    case kDecrementY:
    case kIncrementY:
      Shift(false, id == kIncrementY ? 1 : -1);
      return true;
    case kDefault:
      // Resets both the settings and the scene. CommonEnding then writes the defaults to the
      // profile.
      SetDefaultParameters(s, logPixelsY_);
      SetSceneDefaults(scene_);
      CommonEnding();
      return true;
    default:
      return false;
  }
}

CommandState OrnavuViewController::State(int id) const {
  const ViewSettings& s = settings_;
  const bool topology = s.TopologyLine || s.TopologySurface;
  // An id that is neither a toggle, an eps type nor kValue keeps these values: enabled, not
  // checkable, unchecked.
  CommandState state;
  if (const auto it = Toggles().find(id); it != Toggles().end()) {
    state.checkable = true;
    state.checked = s.*(it->second.member) != 0;
    // A toggle that needs topology is enabled only while line or surface topology is shown.
    state.enabled = !it->second.needsTopology || topology;
    // The two 3-D toggles replace that rule: each depends only on its own line or surface flags.
    if (id == kField3D) state.enabled = s.DrFlLine || s.DrFlSurface;
    if (id == kEps3D) state.enabled = s.EpsLine || s.EpsSurface;
    return state;
  }
  if (id >= kEpsTypeEps && id <= kEpsTypeB) {
    state.checkable = true;
    state.checked = s.EpsType == EpsTypeOf(id);
    // Only the plain Eps type is always selectable. The other three need plasma grids in the block
    // template.
    state.enabled = id == kEpsTypeEps || scene_.BlockTpl.HasPlasmaGrids();
  } else if (id == kValue) {
    state.checkable = true;
    state.checked = scene_.ValueMode != 0;
  }
  return state;
}

void OrnavuViewController::SetEpsType(int type) {
  settings_.EpsType = type;
  // Choosing a type also turns the eps surface on, so the chosen type is drawn.
  settings_.EpsSurface = 1;
  // The topology is not read again: a grid not loaded yet shows from the
  // next reload on.
  Rebuild();
  host_.Redraw();
  SaveSettings();
}

void OrnavuViewController::Rotate(float ViewSettings::*angle, float by) {
  settings_.*angle += by;
  host_.Redraw();
  SaveSettings();
}

void OrnavuViewController::Translate(float ViewSettings::*member, float by) {
  settings_.*member += by;
  host_.Redraw();
  SaveSettings();
}

// Halves the window about its centre and clears the automatic size flag so the narrowed window is
// kept. With low 0, high 10 and delta 1, half = 2.5 and the window becomes 2.5..7.5. With high 6,
// half 1.5 is under 2·delta, so half becomes delta and the window becomes 2..4.
void OrnavuViewController::ZoomIn(bool alongX) {
  ViewSettings& s = settings_;
  int& automatic = alongX ? s.FlXSize : s.FlYSize;
  double& low = alongX ? s.Xmin : s.Ymin;
  double& high = alongX ? s.Xmax : s.Ymax;
  const double delta = doc_.GetDelta();
  automatic = 0;
  const double centre = (low + high) / 2;
  double half = (high - low) / 4;
  if (half < 2 * delta) half = delta;
  low = centre - half;
  high = centre + half;
  CommonEnding();
  ShowWindowStatus();
}

// Doubles the window about its centre. It sets the automatic flag again once the new width exceeds
// the grid's extent. With 100 points, delta 1 and window 0..60, 120 > 100 gives automatic 1 and a
// window of −30..90.
void OrnavuViewController::ZoomOut(bool alongX) {
  ViewSettings& s = settings_;
  int& automatic = alongX ? s.FlXSize : s.FlYSize;
  double& low = alongX ? s.Xmin : s.Ymin;
  double& high = alongX ? s.Xmax : s.Ymax;
  const int points = alongX ? doc_.GetNX() : doc_.GetNY();
  automatic = 0;
  const double width = high - low;
  const double centre = (low + high) / 2;
  if (2 * width > points * doc_.GetDelta()) automatic = 1;
  low = centre - width;
  high = centre + width;
  CommonEnding();
  ShowWindowStatus();
}

// In ValueMode only the marker moves, by one delta, with no bound. Otherwise the whole window
// slides by one delta.
void OrnavuViewController::Shift(bool alongX, int sign) {
  ViewSettings& s = settings_;
  const double d = doc_.GetDelta();
  if (scene_.ValueMode) {
    (alongX ? scene_.MarkerX : scene_.MarkerY) += sign * d;
    CommonEnding();
    ShowWindowStatus();
    return;
  }
  double& low = alongX ? s.Xmin : s.Ymin;
  double& high = alongX ? s.Xmax : s.Ymax;
  const int points = alongX ? doc_.GetNX() : doc_.GetNY();
  // At the grid's edge the window stops there, without a status text.
  if (sign < 0 && low - d < 0) {
    low = 0;
    CommonEnding();
    return;
  }
  // With 100 points and delta 1, a high of 98.5 becomes 99 while low stays put. At either edge
  // only the end near the edge changes, so the window's width changes there.
  if (sign > 0 && high > (points - 2) * d) {
    high = (points - 1) * d;
    CommonEnding();
    return;
  }
  low += sign * d;
  high += sign * d;
  CommonEnding();
  ShowWindowStatus();
}

}  // namespace kor
