#pragma once
// The values of the four pages of the "Parameters" sheet. The view fills
// them before the sheet runs and takes them back on OK or a page's Apply;
// the window layer binds them to the controls.

#include <string>

#include "field_viewer/control/color_ramps.h"
#include "field_viewer/scene/view_settings.h"

namespace kor {

struct PlacePage {
  int FlXSize = 0, FlYSize = 0;
  double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;                  // length units, absolute
  double XAngle = 0, XTranslate = 0, YAngle = 0, YTranslate = 0;  // shown only
  int SizeScaleX = 0, SizeScaleY = 0, DrFlAxies = 0, Proportional = 0;
  std::string LongUnitName, TimeUnitName;
  ColorRef ColorAxies = 0;
  LogFont FontAxies;
};

struct TopologyPage {
  int BoundaryEps = 0, BoundaryMetal = 0, BoundaryMagnetic = 0, BoundaryAbsorber = 0,
      BoundaryInput = 0;
  ColorRef EpsColor = 0, MetalColor = 0, MagneticColor = 0, AbsorberColor = 0, InputColor = 0;
  int BlockSizes = 0, LinkListSizes = 0, TopologyLine = 0, TopologySurface = 0;
  int Topology3D = 0;  // radio index: 0 2-D, 1 3-D, −1 none
  int TopologyBlend = 0;
};

struct EpsPage {
  int EpsSurface = 0, EpsLine = 0, EpsBlend = 0, Eps3D = 0;
  int EpsAutoZ = 0;
  double EpsZmin = 0, EpsZmax = 0;
  int EpsZScale = 0;
  LevelColors ColorZEps{};
};

struct FieldPage {
  int DrFlSurface = 0, DrFlLine = 0, Blend = 0, Fl23D = 0;
  int FlZSize = 0;
  double Zmin = 0, Zmax = 0;
  int FieldZScale = 0, ColorResolution = 0, DrawFieldModulFlag = 0;
  LevelColors ColorZField{};
};

// The sheet's pages in their order: Place, Topology, Eps, Field.
struct SheetPages {
  PlacePage place;
  TopologyPage topology;
  EpsPage eps;
  FieldPage field;
};

inline constexpr int kSheetPageCount = 4;

// The Topology page's "Default" colours.
void SetDefaultTopologyColors(TopologyPage& page);

}  // namespace kor
