/*
 * Runs the output-format dialog against the services. Texts are taken from the getters, shown, and
 * passed back through the validating setters. A mismatch between what was entered and what was
 * kept triggers one message, which lists read-back problems for formats that are valid in form.
 * "Set default" saves, resets the formats and shows the dialog again with the reset values.
 */
#include "solver/app/output_format_apply.h"

#include "foundation/services/solver_services.h"
#include "foundation/smatrix/signal_format_check.h"

namespace kor::app {

OutputFormatTexts CurrentOutputFormats() {
  return {GetFormatnT(),   GetFormatdT(),   GetFormatnB(),
          GetFormatdInp(), GetFormatdOut(), GetFormatdOutField()};
}

bool ApplyOutputFormats(const OutputFormatTexts& texts) {
  SetFormatnT(texts[0]);
  SetFormatdT(texts[1]);
  SetFormatnB(texts[2]);
  SetFormatdInp(texts[3]);
  SetFormatdOut(texts[4]);
  SetFormatdOutField(texts[5]);
  // Read back after setting: any format a setter replaced makes the arrays differ.
  return CurrentOutputFormats() != texts;
}

std::string InvalidFormatMessage(const OutputFormatTexts& texts) {
  using signal_file::Column;
  constexpr Column kColumns[6] = {Column::kStepNumber, Column::kTime,     Column::kBlockNumber,
                                  Column::kIncident,   Column::kOutgoing, Column::kField};
  std::string message = kInvalidFormatMessage;
  for (size_t i = 0; i < texts.size(); ++i) {
    // The step and block numbers are integer columns ('i'); the other four are floating ('f').
    const char kind =
        kColumns[i] == Column::kStepNumber || kColumns[i] == Column::kBlockNumber ? 'i' : 'f';
    // Texts with an embedded NUL or an invalid form are covered by the general message; only
    // valid-form texts get a read-back reason.
    if (texts[i].find('\0') != std::string::npos || !IsValidOutputFormat(texts[i].c_str(), kind, 0))
      continue;
    const std::string problem = signal_file::FormatReadBackProblem(kColumns[i], texts[i]);
    if (!problem.empty()) message += "\n" + problem;
  }
  return message;
}

void RunOutputFormatCommand(OutputFormatDialogUi& ui, const std::function<void()>& saveSettings) {
  for (;;) {
    OutputFormatTexts texts = CurrentOutputFormats();
    const OutputFormatDialogUi::Closed closed = ui.Show(texts);
    if (closed == OutputFormatDialogUi::Closed::Cancelled) return;
    if (ApplyOutputFormats(texts)) ui.ShowMessage(InvalidFormatMessage(texts));
    if (saveSettings) saveSettings();
    // Only SetDefault loops; the next round reads the reset formats into the dialog.
    if (closed != OutputFormatDialogUi::Closed::SetDefault) return;
    ResetOutputFormats();
  }
}

}  // namespace kor::app
