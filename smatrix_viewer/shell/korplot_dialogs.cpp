/*
 * Builds the dialog flavour for the S-matrix form, whose Viewport dialog copies the user X unit
 * factor and name between the list's parameter extras and the viewport record, cutting the name to
 * kMaxUserUnitName characters both ways.
 */
#include "smatrix_viewer/shell/korplot_dialogs.h"

#include "smatrix_viewer/plot/korplot_flavour.h"

namespace kor {

DialogFlavour KorplotDialogFlavour() {
  DialogFlavour flavour;
  flavour.form = DialogForm::kSMatrix;
  // Viewport edits the list's user X unit.
  flavour.showListSettings = [](const ParameterBlock& p, ViewportRecord& record) {
    // A block whose extras do not reach the name slot is left unchanged.
    if (p.extras.size() <= kXUnitNameExtra) return;
    record.userUnit = p.extras[kXUnitFactorExtra].number;
    record.userName = p.extras[kXUnitNameExtra].text.substr(0, kMaxUserUnitName);
  };
  flavour.readListSettings = [](const ViewportRecord& record, ParameterBlock& p) {
    if (p.extras.size() <= kXUnitNameExtra) return;
    p.extras[kXUnitFactorExtra].number = record.userUnit;
    p.extras[kXUnitNameExtra].text = record.userName.substr(0, kMaxUserUnitName);
  };
  return flavour;
}

}  // namespace kor
