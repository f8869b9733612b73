#include "plot_framework/dialogs/characteristics_dialog.h"
#include "plot_framework/viewer/dialog_runners.h"

namespace kor {

void RunCharacteristics(PlotView& view, const DialogFlavour& flavour) {
  GraphListDocument& document = view.document();
  const CharacteristicsStart start = StartCharacteristics(document, flavour.form);
  CharacteristicsRecord record = start.record;
  if (RunCharacteristicsDialog(&view, record, flavour.form, flavour.characteristicsTools)) {
    // What the user changed goes onto the list as it is on disk now, so
    // that lines another program wrote meanwhile stay; the view keeps it
    // to put back onto the list whenever it reads the list before a save
    // has written it.
    const DialogForm form = flavour.form;
    const auto apply = [&document, start, edited = record, form] {
      ApplyCharacteristicsChanges(start, edited, form, document);
    };
    view.CatchUpWithList();
    apply();
    view.SaveList(apply);
    // The reload reads the list just saved.
    view.ExecuteCommand(PlotCommand::kRedraw);
  }
  if (record.addRequest) view.ExecuteCommand(PlotCommand::kAddCharacteristics);
}

}  // namespace kor
