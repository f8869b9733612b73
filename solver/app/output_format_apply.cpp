#include "solver/app/output_format_apply.h"

#include "foundation/services/solver_services.h"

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
  return CurrentOutputFormats() != texts;
}

void RunOutputFormatCommand(OutputFormatDialogUi& ui, const std::function<void()>& saveSettings) {
  for (;;) {
    OutputFormatTexts texts = CurrentOutputFormats();
    const OutputFormatDialogUi::Closed closed = ui.Show(texts);
    if (ApplyOutputFormats(texts)) ui.ShowMessage(kInvalidFormatMessage);
    if (saveSettings) saveSettings();
    if (closed != OutputFormatDialogUi::Closed::SetDefault) return;
    ResetOutputFormats();
  }
}

}  // namespace kor::app
