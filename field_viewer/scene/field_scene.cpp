/*
 * Resets and reports on a FieldScene: FreeScene gives back the arrays' memory and clears counts,
 * topology reader and error, SetSceneDefaults restores two values, and FailBuild records a build
 * error.
 */
#include "field_viewer/scene/field_scene.h"

namespace kor {

void FreeScene(FieldScene& scene) {
  // Calling shrink_to_fit after clear asks each listed array to release its memory as well as its
  // size.
  for (std::vector<double>* a :
       {&scene.InputLabelX, &scene.InputLabelY, &scene.CellX1, &scene.CellX2, &scene.CellX3,
        &scene.CellX4, &scene.CellY1, &scene.CellY2, &scene.CellY3, &scene.CellY4,
        &scene.FieldHeights, &scene.EpsHeights, &scene.VertexX, &scene.VertexY}) {
    a->clear();
    a->shrink_to_fit();
  }
  scene.CellKind.clear();
  scene.SizeArrows.clear();
  scene.Outlines.clear();
  scene.InputCount = 0;
  scene.WindowNX = 0;
  scene.WindowNY = 0;
  scene.MarkerPlaced = false;
  scene.BlockTpl.Clear();
  scene.Error.Clear();
}

void SetSceneDefaults(FieldScene& scene) {
  scene.Delta = 0.0;
  scene.TopologyHeight = 0.25;
}

void FailBuild(FieldScene& scene, const std::string& text) {
  scene.Error.SetErrorString(text);
  // RedrawNow may hold no function, so it is checked before the call.
  if (scene.RedrawNow) scene.RedrawNow();
}

}  // namespace kor
