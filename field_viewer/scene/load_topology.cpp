#include "field_viewer/scene/scene_building.h"
#include "field_viewer/topology_file_name.h"

namespace kor {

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
