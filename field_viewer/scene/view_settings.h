#pragma once
// ViewSettings: the display parameters of one field view: which layers are
// drawn and how, the visible window of the grid, the value ranges, the
// rotation and translation of the scene, the colour and font of the texts
// and the page last shown in the parameters sheet. The view holds its own
// copy; commands and sheet pages change it, the scene building and the
// renderer read it.

#include <array>
#include <cstdint>
#include <string>

namespace kor {

// 0x00BBGGRR.
using ColorRef = std::uint32_t;

inline constexpr int ColorRed(ColorRef c) {
  return static_cast<int>(c & 0xFF);
}
inline constexpr int ColorGreen(ColorRef c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
inline constexpr int ColorBlue(ColorRef c) {
  return static_cast<int>((c >> 16) & 0xFF);
}
inline constexpr ColorRef MakeColorRef(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// A font description in the fields the profile stores. Heights and widths
// are pixels; 0 means the default size.
struct LogFont {
  int height = 0;
  int width = 0;
  int escapement = 0;
  int orientation = 0;
  int weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  std::string faceName;  // at most kMaxFaceNameLength bytes
};

inline constexpr std::size_t kMaxFaceNameLength = 31;
inline constexpr int kLevelCount = 20;

// The font of the axis labels: 12 pt at logPixelsY (0 without a device,
// which makes both sizes 0), weight 400, face "TimesET".
LogFont DefaultAxisFont(int logPixelsY);

struct ViewSettings {
  // Members with their construction values.
  int Proportional = 1;
  LogFont FontAxies = DefaultAxisFont(0);
  std::array<ColorRef, kLevelCount> ColorZField = DefaultFieldLevelColors();
  std::array<ColorRef, kLevelCount> ColorZEps = DefaultEpsLevelColors();
  ColorRef ColorAxies = 0x0000FFFF;
  ColorRef EpsColor = 0x00E6E600;
  ColorRef MetalColor = 0x00D2D2D2;
  ColorRef MagneticColor = 0x00C8E678;
  ColorRef InputColor = 0x00FF00FF;
  ColorRef AbsorberColor = 0x006464C8;
  int Blend = 100;
  int TopologyBlend = 100;
  int EpsBlend = 80;
  int EpsType = 0;
  int Fl23D = 0;
  int Topology3D = 0;
  int Eps3D = 0;
  double Xmin = -1.0, Xmax = 1.0;
  double Ymin = -1.0, Ymax = 1.0;
  double Zmin = -1.0;
  double EpsZmin = 0.0;
  double Zmax = 0.0;
  double EpsZmax = -1.0;
  int FlXSize = 1;
  int FlYSize = 1;
  int FlZSize = 1;
  int EpsAutoZ = 1;
  int DrawFieldModulFlag = 0;
  int ColorResolution = 0;
  int SizeScaleX = 0;
  int SizeScaleY = 0;
  int FieldZScale = 0;
  int AxiesSizeReserved = 0;
  int EpsZScale = 0;
  int DrFlAxies = 0;
  int DrFlReserved = 1;
  int DrFlSurface = 0;
  int EpsSurface = 0;
  int DrFlLine = 1;
  int EpsLine = 0;
  int TopologyReserved = 0;
  int TopologySurface = 1;
  int TopologyLine = 1;
  int BlockSizes = 0;
  int LinkListSizes = 0;
  int BoundaryMagnetic = 1;
  int BoundaryMetal = 1;
  int BoundaryEps = 1;
  int BoundaryInput = 1;
  int BoundaryAbsorber = 1;
  float YAngle = 0.0f, XAngle = 0.0f, ZAngle = 0.0f;
  float XTranslate = -0.25f, YTranslate = -0.25f, ZTranslate = -4.5f;
  int PropertyPageNumber = 0;

  static std::array<ColorRef, kLevelCount> DefaultFieldLevelColors();
  static std::array<ColorRef, kLevelCount> DefaultEpsLevelColors();
};

// The Default command's values. The level colours, the topology colours,
// EpsType, DrawFieldModulFlag and PropertyPageNumber are left alone.
void SetDefaultParameters(ViewSettings& s, int logPixelsY);

}  // namespace kor
