/*
 * Stores the view settings as named profile values, each holding the numbers of one or more
 * members, written through ProfileNumberWriter and read back through ProfileNumberReader. A table
 * pairs each name with a save function and a load function. Saving walks the table in its own
 * order, while loading walks a separate name list and looks up each entry by name. Loading gives
 * every value its own reader and checks ranges member by member. The face name is the one value
 * kept as raw text rather than numbers.
 */
#include "field_viewer/scene/view_settings_profile.h"

#include <string>
#include <type_traits>

#include "field_viewer/scene/profile_numbers.h"

namespace kor {

namespace {

// Every stored key is this prefix followed by a table name, for example "#KOR_GraphOutFld_Blend".
const std::string kPrefix = "#KOR_GraphOutFld_";
// This bounds the font's height and width as LoadFont reads them; the other font numbers are
// limited only by their field types.
constexpr int kFontSizeLimit = 1000;

using Writer = ProfileNumberWriter;
using Reader = ProfileNumberReader;

// A value outside what the commands and the sheet produce reads as the
// member's default: a hand-edited opacity of -50 would hide the layer, a
// 2-D/3-D switch of 2 would draw it nowhere.
constexpr int kOpacityMax = 100;
// The highest page index that PropertyPageNumber may restore.
constexpr int kLastSheetPage = 3;
// Turns of 2 degrees stay exact in a float up to here, far beyond any
// number of key presses; a larger angle would no longer turn.
constexpr double kAngleLimit = 16777216.0;

// Reads one number into a switch member and returns the reader's result; a value other than 0 or 1
// is not taken.
bool Flag(Reader& r, int& member) {
  return r.InRange(member, 0, 1);
}

bool Opacity(Reader& r, int& member) {
  return r.InRange(member, 0, kOpacityMax);
}

// One profile value: its name and how its numbers map to the members.
struct ProfileValue {
  const char* name;
  // save returns the value's whole text. load consumes numbers from a reader built for that text
  // alone, in the same order that save wrote them.
  std::string (*save)(const ViewSettings&);
  void (*load)(ViewSettings&, Reader&);
};

// Writes a single member as the only number of its value: floating types go through Real,
// everything else through Int.
template <typename T>
std::string One(T v) {
  Writer w;
  if constexpr (std::is_floating_point_v<T>) {
    w.Real(v);
  } else {
    w.Int(v);
  }
  return w.Text();
}

std::string SaveLevels(const std::array<ColorRef, kLevelCount>& levels) {
  Writer w;
  // Each colour is written as the signed 32-bit reading of its bits, in level order 0 to 19;
  // LoadLevels reads them back in the same order.
  for (ColorRef c : levels) w.Int(static_cast<std::int32_t>(c));
  return w.Text();
}

void LoadLevels(std::array<ColorRef, kLevelCount>& levels, Reader& r) {
  // A level whose number is missing keeps its colour, so a short list changes only the lowest
  // levels.
  for (ColorRef& c : levels) r.Color(c);
}

// The font's numbers in their stored order (byte fields as 0..255).
std::string SaveFont(const LogFont& f) {
  // The numbers carry no names, so any change to this order must be made in LoadFont as well.
  Writer w;
  w.Int(f.height)
      .Int(f.charSet)
      .Int(f.weight)
      .Int(f.width)
      .Int(f.outPrecision)
      .Int(f.clipPrecision);
  w.Int(f.italic).Int(f.underline).Int(f.strikeOut).Int(f.escapement).Int(f.orientation);
  w.Int(f.quality).Int(f.pitchAndFamily);
  return w.Text();
}

void LoadFont(LogFont& f, Reader& r) {
  // Height and width are bounded by ±kFontSizeLimit, the byte fields go through Byte, and the
  // remaining three ints are read with no bound.
  r.InRange(f.height, -kFontSizeLimit, kFontSizeLimit);
  r.Byte(f.charSet);
  r.Int(f.weight);
  r.InRange(f.width, -kFontSizeLimit, kFontSizeLimit);
  r.Byte(f.outPrecision);
  r.Byte(f.clipPrecision);
  r.Byte(f.italic);
  r.Byte(f.underline);
  r.Byte(f.strikeOut);
  r.Int(f.escapement);
  r.Int(f.orientation);
  r.Byte(f.quality);
  r.Byte(f.pitchAndFamily);
}

// clang-format off
#define KOR_INT_VALUE(member)                                        \
  ProfileValue {                                                     \
    #member, [](const ViewSettings& s) { return One(s.member); },    \
        [](ViewSettings& s, Reader& r) { r.Int(s.member); }          \
  }
#define KOR_FLAG_VALUE(member)                                       \
  ProfileValue {                                                     \
    #member, [](const ViewSettings& s) { return One(s.member); },    \
        [](ViewSettings& s, Reader& r) { Flag(r, s.member); }        \
  }
// One<double> makes a float member such as XTranslate go out through Real, just like the double
// ranges.
#define KOR_REAL_VALUE(member)                                       \
  ProfileValue {                                                     \
    #member, [](const ViewSettings& s) { return One<double>(s.member); }, \
        [](ViewSettings& s, Reader& r) { r.Real(s.member); }         \
  }
// Angles are read against kAngleLimit, so a stored angle beyond that bound keeps the member.
#define KOR_ANGLE_VALUE(member)                                      \
  ProfileValue {                                                     \
    #member, [](const ViewSettings& s) { return One<double>(s.member); }, \
        [](ViewSettings& s, Reader& r) { r.InRange(s.member, kAngleLimit); } \
  }
// clang-format on

// In the order of writing.
const ProfileValue kValues[] = {
    KOR_FLAG_VALUE(ColorResolution),
    KOR_INT_VALUE(EpsType),
    KOR_FLAG_VALUE(DrawFieldModulFlag),
    {"PropertyPageNumber", [](const ViewSettings& s) { return One(s.PropertyPageNumber); },
     [](ViewSettings& s, Reader& r) { r.InRange(s.PropertyPageNumber, 0, kLastSheetPage); }},
    {"Topology",
     [](const ViewSettings& s) {
       // The twelve numbers go out in this order, and the load function below must take them in
       // the same order.
       return Writer()
           .Int(s.TopologyReserved)
           .Int(s.TopologyLine)
           .Int(s.TopologySurface)
           .Int(s.Topology3D)
           .Int(s.TopologyBlend)
           .Int(s.BlockSizes)
           .Int(s.LinkListSizes)
           .Int(s.BoundaryMagnetic)
           .Int(s.BoundaryMetal)
           .Int(s.BoundaryEps)
           .Int(s.BoundaryInput)
           .Int(s.BoundaryAbsorber)
           .Text();
     },
     [](ViewSettings& s, Reader& r) {
       // The reserved number is read unchecked, the opacity goes through Opacity, and every other
       // number is read as a switch; a rejected number leaves only its own member unchanged.
       r.Int(s.TopologyReserved);
       for (int* m : {&s.TopologyLine, &s.TopologySurface, &s.Topology3D}) Flag(r, *m);
       Opacity(r, s.TopologyBlend);
       for (int* m : {&s.BlockSizes, &s.LinkListSizes, &s.BoundaryMagnetic, &s.BoundaryMetal,
                      &s.BoundaryEps, &s.BoundaryInput, &s.BoundaryAbsorber}) {
         Flag(r, *m);
       }
     }},
    {"DrFl",
     [](const ViewSettings& s) { return Writer().Int(s.DrFlReserved).Int(s.Proportional).Text(); },
     [](ViewSettings& s, Reader& r) {
       // DrFl carries two numbers: first the reserved one, unchecked, then the Proportional
       // switch.
       r.Int(s.DrFlReserved);
       Flag(r, s.Proportional);
     }},
    KOR_FLAG_VALUE(DrFlSurface),
    KOR_FLAG_VALUE(DrFlLine),
    KOR_FLAG_VALUE(FlXSize),
    KOR_FLAG_VALUE(FlYSize),
    KOR_FLAG_VALUE(FlZSize),
    KOR_FLAG_VALUE(Fl23D),
    {"Blend", [](const ViewSettings& s) { return One(s.Blend); },
     [](ViewSettings& s, Reader& r) { Opacity(r, s.Blend); }},
    KOR_REAL_VALUE(Xmin),
    KOR_REAL_VALUE(Xmax),
    KOR_REAL_VALUE(Ymin),
    KOR_REAL_VALUE(Ymax),
    KOR_REAL_VALUE(Zmin),
    KOR_REAL_VALUE(Zmax),
    KOR_ANGLE_VALUE(XAngle),
    KOR_ANGLE_VALUE(YAngle),
    KOR_ANGLE_VALUE(ZAngle),
    KOR_REAL_VALUE(XTranslate),
    KOR_REAL_VALUE(YTranslate),
    KOR_REAL_VALUE(ZTranslate),
    KOR_FLAG_VALUE(DrFlAxies),
    {"ColorAxies",
     [](const ViewSettings& s) {
       // The axis colour is stored as its red, green and blue components rather than as one packed
       // number.
       return Writer()
           .Int(ColorRed(s.ColorAxies))
           .Int(ColorGreen(s.ColorAxies))
           .Int(ColorBlue(s.ColorAxies))
           .Text();
     },
     [](ViewSettings& s, Reader& r) {
       // Starting from the current components keeps any component that is missing. MakeColorRef
       // keeps only the low byte of each, so a stored 300 becomes 300 & 0xFF = 44.
       int rgb[3] = {ColorRed(s.ColorAxies), ColorGreen(s.ColorAxies), ColorBlue(s.ColorAxies)};
       for (int& c : rgb) r.Int(c);
       s.ColorAxies = MakeColorRef(rgb[0], rgb[1], rgb[2]);
     }},
    {"Dr_FlAxiesSize",
     [](const ViewSettings& s) {
       return Writer()
           .Int(s.SizeScaleX)
           .Int(s.SizeScaleY)
           .Int(s.FieldZScale)
           .Int(s.AxiesSizeReserved)
           .Text();
     },
     [](ViewSettings& s, Reader& r) {
       // Three scale switches are read first, then the reserved number unchecked, matching the
       // writer above.
       for (int* m : {&s.SizeScaleX, &s.SizeScaleY, &s.FieldZScale}) Flag(r, *m);
       r.Int(s.AxiesSizeReserved);
     }},
    {"FontNameAxies", [](const ViewSettings& s) { return s.FontAxies.faceName; },
     [](ViewSettings&, Reader&) {}},  // a text, read in LoadViewSettings
    {"FontAxies", [](const ViewSettings& s) { return SaveFont(s.FontAxies); },
     [](ViewSettings& s, Reader& r) { LoadFont(s.FontAxies, r); }},
    {"ColorZField", [](const ViewSettings& s) { return SaveLevels(s.ColorZField); },
     [](ViewSettings& s, Reader& r) { LoadLevels(s.ColorZField, r); }},
    {"ColorZEps", [](const ViewSettings& s) { return SaveLevels(s.ColorZEps); },
     [](ViewSettings& s, Reader& r) { LoadLevels(s.ColorZEps, r); }},
    {"TopologyColor_EpsMetMagInp",
     [](const ViewSettings& s) {
       // Five colours go out in a fixed order (Eps, Metal, Magnetic, Input, Absorber), and the
       // load function reads them in the same order.
       Writer w;
       for (ColorRef c :
            {s.EpsColor, s.MetalColor, s.MagneticColor, s.InputColor, s.AbsorberColor}) {
         w.Int(static_cast<std::int32_t>(c));
       }
       return w.Text();
     },
     [](ViewSettings& s, Reader& r) {
       for (ColorRef* c :
            {&s.EpsColor, &s.MetalColor, &s.MagneticColor, &s.InputColor, &s.AbsorberColor}) {
         r.Color(*c);
       }
     }},
    {"EpsParam",
     [](const ViewSettings& s) {
       // Six integers are written, then two reals with EpsZmax before EpsZmin; the load function
       // below mirrors this order.
       return Writer()
           .Int(s.Eps3D)
           .Int(s.EpsBlend)
           .Int(s.EpsLine)
           .Int(s.EpsSurface)
           .Int(s.EpsAutoZ)
           .Int(s.EpsZScale)
           .Real(s.EpsZmax)
           .Real(s.EpsZmin)
           .Text();
     },
     [](ViewSettings& s, Reader& r) {
       Flag(r, s.Eps3D);
       Opacity(r, s.EpsBlend);
       for (int* m : {&s.EpsLine, &s.EpsSurface, &s.EpsAutoZ, &s.EpsZScale}) Flag(r, *m);
       r.Real(s.EpsZmax);
       r.Real(s.EpsZmin);
     }},
};

#undef KOR_INT_VALUE
#undef KOR_FLAG_VALUE
#undef KOR_REAL_VALUE
#undef KOR_ANGLE_VALUE

// Every name in kLoadOrder must also appear in kValues, because an unmatched name would run
// ColorResolution's loader on the other value's text.
const ProfileValue& Find(std::string_view name) {
  for (const ProfileValue& v : kValues) {
    if (name == v.name) return v;
  }
  return kValues[0];  // never: the load list names only listed values
}

// The reading order of the initial update.
const char* const kLoadOrder[] = {"PropertyPageNumber",
                                  "ColorResolution",
                                  "DrawFieldModulFlag",
                                  "TopologyColor_EpsMetMagInp",
                                  "Topology",
                                  "DrFl",
                                  "DrFlSurface",
                                  "DrFlLine",
                                  "FlXSize",
                                  "FlYSize",
                                  "FlZSize",
                                  "Fl23D",
                                  "Blend",
                                  "Xmin",
                                  "Xmax",
                                  "Ymin",
                                  "Ymax",
                                  "Zmin",
                                  "Zmax",
                                  "XAngle",
                                  "YAngle",
                                  "ZAngle",
                                  "XTranslate",
                                  "YTranslate",
                                  "ZTranslate",
                                  "DrFlAxies",
                                  "ColorAxies",
                                  "Dr_FlAxiesSize",
                                  "EpsParam",
                                  "FontNameAxies",
                                  "FontAxies",
                                  "ColorZField",
                                  "ColorZEps"};

// A missing value reads as empty, which keeps the members.
std::string Stored(const platform::SettingsStore& store, const std::string& name) {
  // ReadString yields an optional, and an absent key becomes the empty string that
  // LoadViewSettings skips.
  return store.ReadString(kFieldViewSettingsSection, name).value_or(std::string());
}

}  // namespace

void SaveViewSettings(const ViewSettings& s, platform::SettingsStore& store) {
  // Writes every table entry in table order, EpsType included, each under its prefixed name.
  for (const ProfileValue& v : kValues)
    store.WriteString(kFieldViewSettingsSection, kPrefix + v.name, v.save(s));
}

void LoadViewSettings(ViewSettings& s, const platform::SettingsStore& store) {
  // Loads in kLoadOrder rather than table order and leaves out EpsType, which is read only through
  // ReadStoredEpsType.
  for (const char* name : kLoadOrder) {
    const std::string text = Stored(store, kPrefix + name);
    if (text.empty()) continue;
    // The face name is the only text value: it is stored whole and loaded as its first
    // kMaxFaceNameLength bytes, so 40 stored bytes become 31.
    if (std::string_view(name) == "FontNameAxies") {
      s.FontAxies.faceName = text.substr(0, kMaxFaceNameLength);
      continue;
    }
    // A fresh reader for each value stops a short or damaged value from shifting the numbers of
    // the next one.
    Reader reader(text);
    Find(name).load(s, reader);
  }
}

int ReadStoredEpsType(const platform::SettingsStore& store) {
  const std::string text = Stored(store, kPrefix + "EpsType");
  int type = 0;
  Reader reader(text);
  // An empty text or a failed read gives 0 without checking the type.
  if (text.empty() || !reader.Int(type)) return 0;
  // The unsigned cast turns a negative number into a very large one, so -1 also gives 0, while 2
  // is returned as it is.
  return static_cast<unsigned>(type) > 3u ? 0 : type;
}

}  // namespace kor
