/*
 * Supplies the pattern form of the plot dialogs, and the menu list that puts KORLOBE's extra
 * commands into the shared command table.
 */
#include "graph_viewer/korlobe/korlobe_dialogs.h"

#include "graph_viewer/korlobe/deviation_tool_buttons.h"
#include "graph_viewer/random_sequence.h"

namespace kor {

DialogFlavour KorlobeDialogFlavour() {
  DialogFlavour flavour;
  flavour.form = DialogForm::kPattern;
  // The deviation tools keep a reference to the sequence UiRandomSequence returns.
  flavour.characteristicsTools = DeviationToolButtons(UiRandomSequence());
  flavour.showYType = SetPatternYType;
  flavour.readYType = PatternYType;
  flavour.viewportReturns = true;
  flavour.toSMatrix = true;
  return flavour;
}

std::vector<PlotCommandInfo> KorlobeMenuCommands() {
  using C = PlotCommand;
  const PlotCommandInfo characteristics{C::kCharacteristics, "Edit", "&Characteristics\tCtrl+D",
                                        "Edit  identificator of graphics, *.dat file name"};
  const PlotCommandInfo viewport{C::kViewport, "View", "&Viewport\tCtrl+H",
                                 "Edit viewport parameters"};
  const PlotCommandInfo graphics{C::kGraphics, "Config/Color", "&Graphics",
                                 "Change color for graphics"};
  std::vector<PlotCommandInfo> commands;
  // Walks the shared table once, inserting Characteristics and Viewport just before their anchors
  // and Graphics just after its anchor. The rest of the order is unchanged, and an extra command
  // whose anchor is absent is dropped.
  for (const PlotCommandInfo& info : PlotCommandTable()) {
    if (info.id == C::kAddCharacteristics) commands.push_back(characteristics);
    if (info.id == C::kRedraw) commands.push_back(viewport);
    commands.push_back(info);
    if (info.id == C::kPoint) commands.push_back(graphics);
  }
  return commands;
}

}  // namespace kor
