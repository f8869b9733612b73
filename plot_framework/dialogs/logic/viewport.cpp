/*
 * Holds the pure rules of the viewport dialog: radio-group sizes per form, turning a stored index
 * into the checked button, and which fields the record's flags enable. It also sets the default
 * label formats and splits the pattern form's Y type into a button index plus the normalised flag.
 */
#include "plot_framework/dialogs/logic/viewport.h"

namespace kor {

int XTypeButtonCount(DialogForm form) {
  return form == DialogForm::kPattern ? 2 : 5;
}
int YTypeButtonCount(DialogForm form) {
  return form == DialogForm::kPattern ? 2 : 5;
}

int CheckedRadioIndex(int index, int buttonCount) {
  return index >= 0 && index < buttonCount ? index : -1;
}

ViewportEnabling ViewportEnablingFor(const ViewportRecord& record, DialogForm form) {
  ViewportEnabling enabling;
  enabling.xRange = record.autoX == 0;
  enabling.yRange = record.autoY == 0;
  enabling.markers = record.drawPoint != 0;
  enabling.userUnit = form == DialogForm::kSMatrix && record.xTypeIndex == kUserXTypeIndex;
  return enabling;
}

void SetDefaultGridFormat(ViewportRecord& record) {
  record.xFormat = kDefaultGridFormat;
  record.yFormat = kDefaultGridFormat;
}

void SetPatternYType(int nYType, ViewportRecord& record) {
  record.normalised = nYType > 1 ? 1 : 0;
  // The pair round-trips through PatternYType for every nYType. Values of 1 or less, negatives
  // included, stay as the index with normalised 0.
  record.yTypeIndex = nYType > 1 ? nYType - 2 : nYType;
}

int PatternYType(const ViewportRecord& record) {
  return record.yTypeIndex + (record.normalised ? 2 : 0);
}

}  // namespace kor
