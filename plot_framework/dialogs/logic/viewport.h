#pragma once
// The viewport dialog's work (130, "Viewport"): the plot's ranges, automatic
// flags, axis types, label formats and marker settings, and which command
// the user asked for on leaving it. KORLOBE's form has two X types (radians,
// degrees) and two Y types with a "Normirovka" check; KORPLOT's five
// frequency units with a user unit and five characteristics.

#include <string>

#include "plot_framework/dialogs/logic/dialog_form.h"

namespace kor {

struct ViewportRecord {
  // Set when the dialog was left with that button (taken as OK).
  int graphicsRequest = 0;
  int backgroundRequest = 0;
  int axesRequest = 0;
  int gridRequest = 0;
  int pointRequest = 0;
  int fontRequest = 0;
  int autoX = 0;
  int autoY = 0;
  std::string documentName;
  double xmax = 0.0;
  double xmin = 0.0;
  double ymax = 0.0;
  double ymin = 0.0;
  int drawPoint = 0;
  int xTypeIndex = -1;  // -1: no button checked
  int yTypeIndex = -1;
  std::string xFormat;
  std::string yFormat;
  double pointSize = 0.0;  // 0 to 100
  int reduct = 0;
  int normalised = 0;     // pattern form: the Y type is 2 more than the index
  double userUnit = 0.0;  // S-matrix form: factor from hertz to the user unit
  std::string userName;   // S-matrix form: at most 99 characters
};

inline constexpr size_t kMaxUserUnitName = 99;
inline constexpr const char* kDefaultGridFormat = "%4.3lg";

// Radio buttons of the X and the Y group.
int XTypeButtonCount(DialogForm form);
int YTypeButtonCount(DialogForm form);
// The X user-unit index of the S-matrix form.
inline constexpr int kUserXTypeIndex = 4;

// The group's value after OK: the index of its checked button, -1 when the
// index has no button (nothing is checked then).
int CheckedRadioIndex(int index, int buttonCount);

struct ViewportEnabling {
  bool xRange = false;    // X max and X min
  bool yRange = false;    // Y max and Y min
  bool markers = false;   // "Reduct" and the point size
  bool userUnit = false;  // "Unit" and "Name"
};
ViewportEnabling ViewportEnablingFor(const ViewportRecord& record, DialogForm form);

// "Default Grid Format": both label formats.
void SetDefaultGridFormat(ViewportRecord& record);

// KORLOBE's Y type as the pattern form shows it (types above 1 are the
// index 2 lower with "Normirovka" ticked), and the type it stands for.
void SetPatternYType(int nYType, ViewportRecord& record);
int PatternYType(const ViewportRecord& record);

}  // namespace kor
