#include "plot_framework/dialogs/graph_styles_dialog.h"
#include "plot_framework/viewer/dialog_runners.h"

namespace kor {

void RunGraphStyles(PlotView& view, const DialogFlavour& flavour) {
  GraphListDocument& document = view.document();
  if (!RunGraphStylesDialog(&view, document.Parameters().Slots, flavour.form)) return;
  view.SaveList();
  // The reload gives every graph the new style of its slot.
  view.ExecuteCommand(PlotCommand::kRedraw);
}

}  // namespace kor
