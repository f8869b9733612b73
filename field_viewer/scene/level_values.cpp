#include "field_viewer/scene/scene_building.h"

namespace kor {

// The modulus display's levels run from the middle of its symmetric range
// to the top in 19 steps; in the signed display level k begins at
// Zmin + k·(Zmax − Zmin)/19, which matches its colours. Halves and
// nineteenths are taken before the difference, which could overflow.
void SetLevelValues(const ViewSettings& s, FieldScene& scene) {
  if (s.DrawFieldModulFlag) {
    const double step = (s.Zmax / 2.0 - s.Zmin / 2.0) / 19.0;
    scene.LevelValues[0] = s.Zmin / 2.0 + s.Zmax / 2.0;
    for (int k = 1; k < kLevelCount; ++k) scene.LevelValues[k] = scene.LevelValues[k - 1] + step;
  } else {
    for (int k = 0; k < kLevelCount; ++k)
      scene.LevelValues[k] = s.Zmin + k * (s.Zmax / 19.0 - s.Zmin / 19.0);
  }
  if (scene.LevelValuesChanged) scene.LevelValuesChanged();
}

}  // namespace kor
