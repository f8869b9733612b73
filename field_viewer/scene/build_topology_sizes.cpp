/*
 * Collects the size arrows of the block outlines that lie near the visible window and span more
 * than two grid steps, then stores copies in the scene in drawing coordinates with their length in
 * length units. It reads the view's window, scene.Delta, the outlines and the cell count. It
 * empties SizeArrows on every call, and returns with none when an error is set, no topology layer
 * or size kind is on, or no outline or visible cell exists.
 */
#include <new>

#include "field_viewer/scene/scene_building.h"
#include "field_viewer/scene/scene_mapping.h"

namespace kor {

void BuildTopologySizes(const ViewSettings& s, FieldScene& scene, double longUnitScale) {
  scene.SizeArrows.clear();
  if (scene.Error.IsError() || (!s.TopologyLine && !s.TopologySurface) ||
      (!s.LinkListSizes && !s.BlockSizes) || scene.Outlines.empty() || scene.CellCount() < 1) {
    return;
  }
  const double d = scene.Delta;
  // A margin of 1.1 grid steps past the window keeps arrows whose ends lie on its border; with
  // Xmin 0 and d 0.01 an end at x = −0.01 still counts, since −0.011 < −0.01.
  auto inside = [&](double x, double y) {
    return s.Xmin - 1.1 * d < x && x < s.Xmax + 1.1 * d && s.Ymin - 1.1 * d < y &&
           y < s.Ymax + 1.1 * d;
  };
  // Both ends must be near the window and the arrow longer than two steps, so arrows too short to
  // draw are left out.
  auto taken = [&](const CKorTopSize& a) {
    return inside(a.GetX1(), a.GetY1()) && inside(a.GetX2(), a.GetY2()) && a.GetLength() > 2.0 * d;
  };
  std::vector<const CKorTopSize*> candidates;
  for (const CKorBoundaryTpl& o : scene.Outlines) {
    if (s.LinkListSizes) {
      for (const CKorTopSize* a : {&o.GetSizeX(), &o.GetSizeY()}) {
        if (taken(*a)) candidates.push_back(a);
      }
    }
    if (s.BlockSizes) {
      for (int i = 0; i < o.GetExtraSizeCount(); ++i) {
        if (taken(o.GetExtraSizes()[i])) candidates.push_back(&o.GetExtraSizes()[i]);
      }
    }
  }
  // Sizing the array first turns an allocation failure into a build error with no arrows, instead
  // of an exception out of the build.
  try {
    scene.SizeArrows.resize(candidates.size());
  } catch (const std::bad_alloc&) {
    scene.SizeArrows.clear();
    return FailBuild(scene, "memory allocation error for topology size array");
  }
  // Ends stay in metres up to here; the mapping uses the view's window and the scene's scale
  // factors.
  const SceneMapping map(s, scene);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    CKorTopSize& a = scene.SizeArrows[i];
    a.CopyFrom(*candidates[i]);
    a.SetX1(map.WorldXToGL(a.GetX1()));
    a.SetX2(map.WorldXToGL(a.GetX2()));
    a.SetY1(map.WorldYToGL(a.GetY1()));
    a.SetY2(map.WorldYToGL(a.GetY2()));
    // longUnitScale is metres per length unit: 0.05 m with scale 0.001 is shown as 50.
    a.SetLength(a.GetLength() / longUnitScale);
  }
}

}  // namespace kor
