/*
 * Loads the topology file that belongs to a field file and compares its header with a field frame.
 * LoadTopology builds the topology name from the field path, loads the block template and builds
 * the block outlines only when topology lines or surfaces are shown. LeaveOutTopologyOfAnotherGrid
 * drops a loaded topology whose grid differs from the frame and returns the status text. Errors go
 * to scene.Error, where they stop the later steps.
 */
#include <cmath>
#include <filesystem>

#include "field_viewer/scene/scene_building.h"
#include "field_viewer/topology_file_name.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

// Both headers print the same numbers with "%lg"; a part of a grid step
// allows for another printing of the same place.
bool SamePlace(double a, double b, double delta) {
  // The tolerance is a thousandth of a step: with delta 0.01 m the origins may differ by up to
  // 1e-5 m.
  return std::fabs(a - b) <= 1e-3 * delta;
}

}  // namespace

std::string LeaveOutTopologyOfAnotherGrid(FieldScene& scene, const FieldFrame& frame) {
  const CKorBlockTpl& t = scene.BlockTpl;
  // With an earlier error or no file loaded there is nothing to compare, so the text is empty.
  if (scene.Error.IsError() || t.GetFileName().empty()) return {};
  const double delta = frame.delta;
  // Only the values that differ, before the file's name: a status pane cuts
  // a long text at its end.
  std::string differ;
  const auto note = [&differ](const std::string& text) {
    differ += (differ.empty() ? "" : ", ") + text;
  };
  // The negated form also reports a NaN step on either side; with a field step of 0 only an exact
  // match passes.
  if (!(std::fabs(t.GetDelta() - delta) <= 1e-9 * std::fabs(delta)))
    note(platform::FormatC("Delta = %lg (field: %lg)", t.GetDelta(), delta));
  if (!SamePlace(t.GetXmin(), frame.xMin, delta))
    note(platform::FormatC("Xmin = %lg (field: %lg)", t.GetXmin(), frame.xMin));
  if (!SamePlace(t.GetYmin(), frame.yMin, delta))
    note(platform::FormatC("Ymin = %lg (field: %lg)", t.GetYmin(), frame.yMin));
  if (t.GetNX() != frame.nX) note(platform::FormatC("nX = %d (field: %d)", t.GetNX(), frame.nX));
  if (t.GetNY() != frame.nY) note(platform::FormatC("nY = %d (field: %d)", t.GetNY(), frame.nY));
  if (differ.empty()) return {};
  const std::string text = "Topology not drawn: " + differ + " in file " +
                           std::filesystem::path(t.GetFileName()).filename().string();
  // Clearing template and outlines keeps cells of another grid from being drawn over this field.
  scene.BlockTpl.Clear();
  scene.Outlines.clear();
  return text;
}

void LoadTopology(const ViewSettings& s, FieldScene& scene, const std::string& fieldPath,
                  double delta) {
  if (scene.Error.IsError() ||
      (!s.TopologyLine && !s.TopologySurface && !s.EpsSurface && !s.EpsLine)) {
    return;
  }
  scene.TopologyFileName = MakeTopologyFileName(fieldPath, scene.Error);
  // A naming error is shown at once; a load error below returns without calling RedrawNow.
  if (scene.Error.IsError()) {
    if (scene.RedrawNow) scene.RedrawNow();
    return;
  }
  scene.BlockTpl.Load(scene.TopologyFileName, scene.Error);
  if (scene.Error.IsError()) return;
  // Old outlines are cleared even when only permittivity layers are shown, so none stay from an
  // earlier file.
  scene.Outlines.clear();
  if (!s.TopologyLine && !s.TopologySurface) return;
  BuildBlockOutlines(scene.BlockTpl, delta, scene.Error, scene.Outlines);
  if (scene.Error.IsError() && scene.RedrawNow) scene.RedrawNow();
}

}  // namespace kor
