#include "plot_framework/dialogs/characteristics_dialog.h"
#include "plot_framework/viewer/dialog_runners.h"

namespace kor {

void RunCharacteristics(PlotView& view, const DialogFlavour& flavour) {
  GraphListDocument& document = view.document();
  CharacteristicsRecord record = CharacteristicsFromDocument(document, flavour.form);
  if (RunCharacteristicsDialog(&view, record, flavour.form, flavour.characteristicsTools)) {
    ApplyCharacteristics(record, flavour.form, document);
    view.CopyViewToDocument();
    view.SaveList();
    // The reload reads the list just saved.
    view.ExecuteCommand(PlotCommand::kRedraw);
  }
  if (record.addRequest) view.ExecuteCommand(PlotCommand::kAddCharacteristics);
}

}  // namespace kor
