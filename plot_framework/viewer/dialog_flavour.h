#pragma once
// What the plot dialogs' runners need to know of a program: the form of its
// dialogs, the buttons of its own in Characteristics, how Viewport shows its
// Y type and the list settings of its own, and which dialogs it has.

#include <functional>
#include <vector>

#include "plot_framework/dialogs/characteristics_dialog.h"
#include "plot_framework/dialogs/logic/dialog_form.h"
#include "plot_framework/dialogs/logic/viewport.h"
#include "plot_framework/lists/parameter_block.h"

namespace kor {

struct DialogFlavour {
  DialogForm form = DialogForm::kPattern;
  std::vector<CharacteristicsTool> characteristicsTools;
  // The view's Y type as Viewport shows it, and the type it leaves; null:
  // the button index is the type.
  std::function<void(int nYType, ViewportRecord& record)> showYType;
  std::function<int(const ViewportRecord& record)> readYType;
  // List settings of the program's own that Viewport edits; null: none.
  std::function<void(const ParameterBlock& parameters, ViewportRecord& record)> showListSettings;
  std::function<void(const ViewportRecord& record, ParameterBlock& parameters)> readListSettings;
  // Viewport opens again after the command one of its buttons asked for.
  bool viewportReturns = false;
  // "To S-matrix" exports the list's signal files; false: the command does
  // nothing.
  bool toSMatrix = false;
};

}  // namespace kor
