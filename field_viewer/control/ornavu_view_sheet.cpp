// The "Parameters" sheet's values: given to the pages, taken back on OK
// and on a page's Apply.

#include <algorithm>
#include <cmath>
#include <utility>

#include "field_viewer/control/ornavu_view_controller.h"

namespace kor {
namespace {

int Opacity(int value) {
  return std::clamp(value, 0, 100);
}

}  // namespace

void SetDefaultTopologyColors(TopologyPage& page) {
  page.EpsColor = 0xE6E600;
  page.MetalColor = 0xD2D2D2;
  page.MagneticColor = 0xC8E678;
  page.InputColor = 0xFF00FF;
  page.AbsorberColor = 0x6464C8;
}

SheetPages OrnavuViewController::FillPages() const {
  const ViewSettings& s = settings_;
  const double scale = doc_.GetLongUnitScale();
  SheetPages p;
  PlacePage& place = p.place;
  place.FlXSize = s.FlXSize;
  place.FlYSize = s.FlYSize;
  place.DrFlAxies = s.DrFlAxies;
  place.XAngle = s.XAngle;
  place.YAngle = s.YAngle;
  place.Xmin = (doc_.GetXmin() + s.Xmin) / scale;
  place.Xmax = (doc_.GetXmin() + s.Xmax) / scale;
  place.Ymin = (doc_.GetYmin() + s.Ymin) / scale;
  place.Ymax = (doc_.GetYmin() + s.Ymax) / scale;
  place.XTranslate = s.XTranslate;
  place.YTranslate = s.YTranslate;
  place.ColorAxies = s.ColorAxies;
  place.FontAxies = s.FontAxies;
  place.LongUnitName = doc_.GetLongUnitName();
  place.TimeUnitName = doc_.GetTimeUnitName();
  place.SizeScaleX = s.SizeScaleX;
  place.SizeScaleY = s.SizeScaleY;
  place.Proportional = s.Proportional;

  TopologyPage& t = p.topology;
  t.EpsColor = s.EpsColor;
  t.MetalColor = s.MetalColor;
  t.MagneticColor = s.MagneticColor;
  t.InputColor = s.InputColor;
  t.AbsorberColor = s.AbsorberColor;
  t.TopologyBlend = s.TopologyBlend;
  t.BoundaryEps = s.BoundaryEps;
  t.BoundaryInput = s.BoundaryInput;
  t.BoundaryMetal = s.BoundaryMetal;
  t.TopologyLine = s.TopologyLine;
  t.Topology3D = s.Topology3D;
  t.TopologySurface = s.TopologySurface;
  t.BoundaryMagnetic = s.BoundaryMagnetic;
  t.BlockSizes = s.BlockSizes;
  t.LinkListSizes = s.LinkListSizes;
  t.BoundaryAbsorber = s.BoundaryAbsorber;

  FieldPage& f = p.field;
  f.ColorZField = s.ColorZField;
  f.Fl23D = s.Fl23D;
  f.Blend = s.Blend;
  f.DrFlLine = s.DrFlLine;
  f.DrFlSurface = s.DrFlSurface;
  f.FlZSize = s.FlZSize;
  f.Zmax = s.Zmax;
  f.Zmin = s.Zmin;
  f.FieldZScale = s.FieldZScale;
  f.ColorResolution = s.ColorResolution;
  f.DrawFieldModulFlag = s.DrawFieldModulFlag;

  EpsPage& e = p.eps;
  e.ColorZEps = s.ColorZEps;
  e.Eps3D = s.Eps3D;
  e.EpsBlend = s.EpsBlend;
  e.EpsLine = s.EpsLine;
  e.EpsSurface = s.EpsSurface;
  e.EpsAutoZ = s.EpsAutoZ;
  e.EpsZmax = s.EpsZmax;
  e.EpsZmin = s.EpsZmin;
  e.EpsZScale = s.EpsZScale;
  return p;
}

void OrnavuViewController::TakePlace(const PlacePage& page) {
  ViewSettings& s = settings_;
  const double scale = doc_.GetLongUnitScale();
  s.FlXSize = page.FlXSize;
  s.FlYSize = page.FlYSize;
  s.DrFlAxies = page.DrFlAxies;
  s.Xmin = scale * page.Xmin - doc_.GetXmin();
  s.Xmax = scale * page.Xmax - doc_.GetXmin();
  s.Ymin = scale * page.Ymin - doc_.GetYmin();
  s.Ymax = scale * page.Ymax - doc_.GetYmin();
  s.ColorAxies = page.ColorAxies;
  s.FontAxies = page.FontAxies;
  s.SizeScaleX = page.SizeScaleX;
  s.SizeScaleY = page.SizeScaleY;
  s.Proportional = page.Proportional;
}

void OrnavuViewController::TakeTopology(const TopologyPage& page) {
  ViewSettings& s = settings_;
  s.EpsColor = page.EpsColor;
  s.MetalColor = page.MetalColor;
  s.MagneticColor = page.MagneticColor;
  s.InputColor = page.InputColor;
  s.AbsorberColor = page.AbsorberColor;
  s.TopologyBlend = Opacity(page.TopologyBlend);
  s.BoundaryEps = page.BoundaryEps;
  s.BoundaryInput = page.BoundaryInput;
  s.BoundaryMetal = page.BoundaryMetal;
  s.TopologyLine = page.TopologyLine;
  s.Topology3D = page.Topology3D;
  s.TopologySurface = page.TopologySurface;
  s.BoundaryMagnetic = page.BoundaryMagnetic;
  s.BlockSizes = page.BlockSizes;
  s.LinkListSizes = page.LinkListSizes;
  s.BoundaryAbsorber = page.BoundaryAbsorber;
}

void OrnavuViewController::TakeEps(const EpsPage& page) {
  ViewSettings& s = settings_;
  s.ColorZEps = page.ColorZEps;
  s.Eps3D = page.Eps3D;
  s.EpsBlend = Opacity(page.EpsBlend);
  s.EpsLine = page.EpsLine;
  s.EpsSurface = page.EpsSurface;
  s.EpsAutoZ = page.EpsAutoZ;
  s.EpsZmax = page.EpsZmax;
  s.EpsZmin = page.EpsZmin;
  s.EpsZScale = page.EpsZScale;
}

void OrnavuViewController::TakeFieldExceptRange(const FieldPage& page) {
  ViewSettings& s = settings_;
  s.ColorZField = page.ColorZField;
  s.Fl23D = page.Fl23D;
  s.Blend = Opacity(page.Blend);
  s.DrFlLine = page.DrFlLine;
  s.DrFlSurface = page.DrFlSurface;
  s.FlZSize = page.FlZSize;
  s.FieldZScale = page.FieldZScale;
  s.ColorResolution = page.ColorResolution;
  s.DrawFieldModulFlag = page.DrawFieldModulFlag;
}

void OrnavuViewController::TakeSheet(const SheetPages& pages) {
  TakePlace(pages.place);
  TakeTopology(pages.topology);
  TakeEps(pages.eps);
  TakeFieldExceptRange(pages.field);
  settings_.Zmax = pages.field.Zmax;
  settings_.Zmin = pages.field.Zmin;
  if (settings_.Zmax < settings_.Zmin) std::swap(settings_.Zmax, settings_.Zmin);
  Rebuild();
  host_.Redraw();
}

void OrnavuViewController::EndSheet(int lastPage) {
  settings_.PropertyPageNumber = lastPage;
  SaveSettings();
}

void OrnavuViewController::ApplyPlace(const PlacePage& page) {
  TakePlace(page);
  CommonEnding();
}

void OrnavuViewController::ApplyTopology(const TopologyPage& page) {
  TakeTopology(page);
  CommonEnding();
}

void OrnavuViewController::ApplyEps(const EpsPage& page) {
  TakeEps(page);
  CommonEnding();
}

void OrnavuViewController::ApplyField(const FieldPage& page) {
  // In modulus mode the range becomes symmetric; the mode is the view's
  // before the page's own flag is taken.
  if (settings_.DrawFieldModulFlag) {
    settings_.Zmax = std::max(std::fabs(page.Zmin), std::fabs(page.Zmax));
    settings_.Zmin = -settings_.Zmax;
  } else {
    settings_.Zmax = page.Zmax;
    settings_.Zmin = page.Zmin;
  }
  TakeFieldExceptRange(page);
  CommonEnding();
}

}  // namespace kor
