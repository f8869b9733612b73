#pragma once
// FieldScene: the field frame and the topology of one view turned into
// arrays in drawing coordinates, which the renderer only walks: the visible
// window of the grid, one height and one position per visible point for the
// field and the permittivity grid, the visible topology cells with their
// block kinds, the input labels, the size arrows and the cells around the
// value marker. Points of the window are stored row after row, X fastest:
// window column k, row j at k + WindowNX·j.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "field_viewer/kor_block_tpl.h"
#include "field_viewer/kor_boundary_tpl.h"
#include "field_viewer/kor_top_size.h"
#include "field_viewer/scene/view_settings.h"
#include "foundation/errors/kor_lib_error.h"

namespace kor {

inline constexpr double kFloatMin = 1.1754943508222875e-38;
inline constexpr double kFloatMax = 3.4028234663852886e+38;

struct FieldScene {
  int InputCount = 0;
  std::vector<CKorTopSize> SizeArrows;  // drawing coordinates, Length in length units
  double TopologyHeight = 0.25;         // half height of 3-D boxes, height of the arrows
  double SizeArrowHead = 0.02;
  std::vector<CKorBoundaryTpl> Outlines;  // one per block of the topology
  CKorBlockTpl BlockTpl;
  std::string TopologyFileName;
  double Delta = 0.0;  // grid step of the last build, metres
  // First error of loading or building; while set nothing is built or drawn.
  CKorLibError Error;
  int WindowNX = 0;
  int WindowNY = 0;
  // First grid column and row of the window.
  int WindowColumn0 = 0;
  int WindowRow0 = 0;
  // The window as the last build drew it, metres from the grid's first
  // column and row: the view's window kept inside the grid (the view's own
  // window is left as the user set it).
  double WindowXmin = -1.0, WindowXmax = 1.0;
  double WindowYmin = -1.0, WindowYmax = 1.0;
  std::vector<int> CellKind;
  std::vector<double> InputLabelX, InputLabelY;
  std::vector<double> CellX1, CellX2, CellX3, CellX4;
  std::vector<double> CellY1, CellY2, CellY3, CellY4;
  std::vector<double> FieldHeights;  // empty: no field layer
  std::vector<double> EpsHeights;    // empty: no permittivity layer
  std::vector<double> VertexX, VertexY;
  double ScaleX = 1.0, ScaleY = 1.0;
  double MarkerX = 0.0, MarkerY = 0.0;  // metres from the grid's first column and row
  int MarkerLeft = 0, MarkerUp = 0, MarkerRight = 0, MarkerDown = 0, MarkerCentre = 0;
  int ValueMode = 0;
  // Set when the marker cells were placed by the last build.
  bool MarkerPlaced = false;
  // The values of the level dialog, level 0 first.
  std::array<double, kLevelCount> LevelValues{};

  int CellCount() const { return static_cast<int>(CellKind.size()); }
  int SizeArrowCount() const { return static_cast<int>(SizeArrows.size()); }
  int OutlineCount() const { return static_cast<int>(Outlines.size()); }

  // Called after an error of a build, so the window shows the error at once.
  std::function<void()> RedrawNow;
  // Called after the level values changed (the level dialog redraws).
  std::function<void()> LevelValuesChanged;
};

// Frees every array and the outlines, empties the topology reader and
// clears the error.
void FreeScene(FieldScene& scene);
// The Default command's share of the scene: grid step 0, box height 0.25.
void SetSceneDefaults(FieldScene& scene);
// Sets the error and asks for the redraw that shows it.
void FailBuild(FieldScene& scene, const std::string& text);

}  // namespace kor
