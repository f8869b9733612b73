#include <algorithm>
#include <cmath>
#include <new>

#include "field_viewer/scene/scene_building.h"
#include "field_viewer/scene/scene_mapping.h"

namespace kor {

void BuildEpsMesh(ViewSettings& s, FieldScene& scene) {
  if (scene.Error.IsError()) return;
  scene.EpsHeights.clear();
  if (!s.EpsSurface && !s.EpsLine) return;
  if (scene.WindowNX < 2) return FailBuild(scene, "number of point along X axies < 2");
  if (scene.WindowNY < 2) return FailBuild(scene, "number of point along Y axies < 2");
  const double* grid = scene.BlockTpl.GetGrid(s.EpsType);
  if (!grid) return;
  // The topology grid is read at the field window's positions: a topology
  // of another run that does not cover the window is left out.
  const int stride = scene.BlockTpl.GetNX();
  if (scene.WindowColumn0 + scene.WindowNX > stride ||
      scene.WindowRow0 + scene.WindowNY > scene.BlockTpl.GetNY()) {
    return;
  }
  const std::size_t points = static_cast<std::size_t>(scene.WindowNX) * scene.WindowNY;
  try {
    scene.EpsHeights.assign(points, 0.0);
  } catch (const std::bad_alloc&) {
    scene.EpsHeights.clear();
    return FailBuild(scene, "allocation memory for double array");
  }
  WidenZeroRange(s.EpsZmin, s.EpsZmax);
  auto value = [&](int k, int j) {
    return grid[static_cast<std::size_t>(scene.WindowRow0 + j) * stride + scene.WindowColumn0 + k];
  };
  if (s.EpsAutoZ) {
    for (int j = 0; j < scene.WindowNY; ++j) {
      for (int k = 0; k < scene.WindowNX; ++k) {
        const double v = value(k, j);
        if (!std::isfinite(v)) continue;
        s.EpsZmax = std::max(s.EpsZmax, v);
        s.EpsZmin = std::min(s.EpsZmin, v);
      }
    }
  }
  const SceneMapping map(s, scene);
  for (int j = 0; j < scene.WindowNY; ++j) {
    for (int k = 0; k < scene.WindowNX; ++k) {
      scene.EpsHeights[k + static_cast<std::size_t>(scene.WindowNX) * j] =
          map.EpsToGLZ(value(k, j));
    }
  }
  // The heights of this build keep the order they were computed with.
  if (s.EpsZmin > s.EpsZmax) std::swap(s.EpsZmin, s.EpsZmax);
}

}  // namespace kor
