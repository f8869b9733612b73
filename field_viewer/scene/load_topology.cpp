#include <cmath>

#include "field_viewer/scene/scene_building.h"
#include "field_viewer/topology_file_name.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

// Both headers print the same numbers with "%lg"; a part of a grid step
// allows for another printing of the same place.
bool SamePlace(double a, double b, double delta) {
  return std::fabs(a - b) <= 1e-3 * delta;
}

}  // namespace

std::string LeaveOutTopologyOfAnotherGrid(FieldScene& scene, const FieldFrame& frame) {
  const CKorBlockTpl& t = scene.BlockTpl;
  if (scene.Error.IsError() || t.GetFileName().empty()) return {};
  const double delta = frame.delta;
  if (std::fabs(t.GetDelta() - delta) <= 1e-9 * std::fabs(delta) &&
      SamePlace(t.GetXmin(), frame.xMin, delta) && SamePlace(t.GetYmin(), frame.yMin, delta) &&
      t.GetNX() == frame.nX && t.GetNY() == frame.nY)
    return {};
  const std::string text = platform::FormatC(
      "Topology file %s not drawn: its grid (Delta = %lg, Xmin = %lg, Ymin = %lg, nX = %d, nY = "
      "%d) is not the field's (Delta = %lg, Xmin = %lg, Ymin = %lg, nX = %d, nY = %d)",
      t.GetFileName().c_str(), t.GetDelta(), t.GetXmin(), t.GetYmin(), t.GetNX(), t.GetNY(), delta,
      frame.xMin, frame.yMin, frame.nX, frame.nY);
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
  if (scene.Error.IsError()) {
    if (scene.RedrawNow) scene.RedrawNow();
    return;
  }
  scene.BlockTpl.Load(scene.TopologyFileName, scene.Error);
  if (scene.Error.IsError()) return;
  scene.Outlines.clear();
  if (!s.TopologyLine && !s.TopologySurface) return;
  BuildBlockOutlines(scene.BlockTpl, delta, scene.Error, scene.Outlines);
  if (scene.Error.IsError() && scene.RedrawNow) scene.RedrawNow();
}

}  // namespace kor
