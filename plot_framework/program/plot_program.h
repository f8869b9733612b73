#pragma once
// What a graph-viewer program gives the plot program shell: its flavour of
// the framework, its names and menus, and how its views wait for reloads.

#include <QKeySequence>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/about_box.h"
#include "plot_framework/plot_view/plot_commands.h"
#include "plot_framework/plot_view/reload_wait.h"
#include "plot_framework/viewer/viewer_flavour.h"

namespace kor {

struct PlotProgramTexts {
  std::string profileKey;  // the profile "KOR Zedud/<profileKey>.ini"
  QString title;           // the main window's title
  platform::ui::AboutBoxInfo about;
  QString aboutCommand;   // Help's entry of the About box
  QKeySequence aboutKey;  // its key (none when empty)
  QString newDocumentName;
  QString openFilter;  // Qt separates the patterns of a filter with blanks
  // The plot view's commands in the program's menu places, with its prompts.
  std::vector<PlotCommandInfo> commands;
  bool editMenuBeginsWithSeparator = false;
};

struct PlotProgram {
  ViewerFlavour flavour;
  PlotProgramTexts texts;
  // Each view's way of waiting for its reloads.
  std::function<std::unique_ptr<ReloadWaiter>()> makeWaiter = MakeReloadWaiter;
  // Without a document only File, View and Help are offered, and of them
  // only what needs no document.
  bool commandsNeedADocument = false;
};

}  // namespace kor
