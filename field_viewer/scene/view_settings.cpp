/*
 * Builds the default axis font and the two default 20-entry level colour tables that ViewSettings
 * uses to initialise its members. It also resets a settings object to the Default command's values
 * by copying them, member by member, from a freshly constructed ViewSettings.
 */
#include "field_viewer/scene/view_settings.h"

namespace kor {

// Both sizes scale with the device's vertical pixels per inch and are truncated by integer
// division: at 96 the height is 12 * 96 / 72 = 16 and the width is 1152 / 216 = 5.
LogFont DefaultAxisFont(int logPixelsY) {
  LogFont f;
  f.height = 12 * logPixelsY / 72;
  f.width = 12 * logPixelsY / 216;
  f.weight = 400;
  f.charSet = 128;
  f.outPrecision = 3;
  f.clipPrecision = 1;
  f.faceName = "TimesET";
  return f;
}

// Entries 0 to 6 step down from 0x00FF0064 by 0x0022DD00 each, so entry 1 is 0x00DC2364. Entries 7
// to 13 step down from 0x0096FF00 by 0x000022DD, and the last six entries are fixed.
std::array<ColorRef, kLevelCount> ViewSettings::DefaultFieldLevelColors() {
  std::array<ColorRef, kLevelCount> c{};
  // Blue-green into green, green into red, then yellow and white on top.
  for (ColorRef i = 0; i < 7; ++i) c[i] = 0x00FF0064u - i * 0x0022DD00u;
  for (ColorRef i = 0; i < 7; ++i) c[7 + i] = 0x0096FF00u - i * 0x000022DDu;
  c[14] = 0x006400FF;
  c[15] = 0x006453FF;
  c[16] = 0x0064A6FF;
  c[17] = 0x0064F9FF;
  c[18] = 0x0000FFFF;
  c[19] = 0x00FFFFFF;
  return c;
}

std::array<ColorRef, kLevelCount> ViewSettings::DefaultEpsLevelColors() {
  std::array<ColorRef, kLevelCount> c{};
  // The table is filled from the top: i = 0 writes entry 19 as 0x0000FFFF, and i = 19 writes entry
  // 0 as 0x0000FFFF + 19 * 0x0009FFF6 = 0x00BEFF41.
  for (ColorRef i = 0; i < kLevelCount; ++i) c[kLevelCount - 1 - i] = 0x0000FFFFu + i * 0x0009FFF6u;
  return c;
}

void SetDefaultParameters(ViewSettings& s, int logPixelsY) {
  // Each value comes from a default-constructed ViewSettings, so a default changed in the header
  // reaches this command too. A new member needs its own line here if it is to be reset.
  const ViewSettings d;
  s.Proportional = d.Proportional;
  s.FontAxies = DefaultAxisFont(logPixelsY);
  s.ColorAxies = d.ColorAxies;
  s.Blend = d.Blend;
  s.TopologyBlend = d.TopologyBlend;
  s.EpsBlend = d.EpsBlend;
  s.Fl23D = d.Fl23D;
  s.Topology3D = d.Topology3D;
  s.Eps3D = d.Eps3D;
  s.Xmin = d.Xmin;
  s.Xmax = d.Xmax;
  s.Ymin = d.Ymin;
  s.Ymax = d.Ymax;
  s.Zmin = d.Zmin;
  s.EpsZmin = d.EpsZmin;
  s.Zmax = d.Zmax;
  s.EpsZmax = d.EpsZmax;
  s.FlXSize = d.FlXSize;
  s.FlYSize = d.FlYSize;
  s.FlZSize = d.FlZSize;
  s.EpsAutoZ = d.EpsAutoZ;
  s.ColorResolution = d.ColorResolution;
  s.SizeScaleX = d.SizeScaleX;
  s.SizeScaleY = d.SizeScaleY;
  s.FieldZScale = d.FieldZScale;
  s.AxiesSizeReserved = d.AxiesSizeReserved;
  s.EpsZScale = d.EpsZScale;
  s.DrFlAxies = d.DrFlAxies;
  s.DrFlReserved = d.DrFlReserved;
  s.DrFlSurface = d.DrFlSurface;
  s.EpsSurface = d.EpsSurface;
  s.DrFlLine = d.DrFlLine;
  s.EpsLine = d.EpsLine;
  s.TopologyReserved = d.TopologyReserved;
  s.TopologySurface = d.TopologySurface;
  s.TopologyLine = d.TopologyLine;
  s.BlockSizes = d.BlockSizes;
  s.LinkListSizes = d.LinkListSizes;
  s.BoundaryMagnetic = d.BoundaryMagnetic;
  s.BoundaryMetal = d.BoundaryMetal;
  s.BoundaryEps = d.BoundaryEps;
  s.BoundaryInput = d.BoundaryInput;
  s.BoundaryAbsorber = d.BoundaryAbsorber;
  s.YAngle = d.YAngle;
  s.XAngle = d.XAngle;
  s.ZAngle = d.ZAngle;
  s.XTranslate = d.XTranslate;
  s.YTranslate = d.YTranslate;
  s.ZTranslate = d.ZTranslate;
}

}  // namespace kor
