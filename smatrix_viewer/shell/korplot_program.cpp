/*
 * Assembles the viewer's program description (about box, command table, titles and open filter)
 * and runs it through the shared plot program shell.
 */
#include "smatrix_viewer/shell/korplot_program.h"

#include "plot_framework/program/plot_program_shell.h"
#include "smatrix_viewer/shell/korplot_viewer_flavour.h"

namespace kor {

platform::ui::AboutBoxInfo KorplotAboutInfo() {
  platform::ui::AboutBoxInfo info;
  info.caption = QStringLiteral("About  Zalen S-matrix Viewer");
  info.lines = {QStringLiteral("S-matrix Output Characteristics Viewer "),
                QStringLiteral("Version 5.1")};
  info.manualPath = "viewers/korplot.html";
  return info;
}

// Copies the shared command table in order, inserting Characteristics before Add Characteristics,
// Viewport after Redraw and Graphics after Point, and rewording two prompts.
std::vector<PlotCommandInfo> KorplotCommandTable() {
  using C = PlotCommand;
  std::vector<PlotCommandInfo> table;
  for (PlotCommandInfo info : PlotCommandTable()) {
    if (info.id == C::kAddCharacteristics) {
      table.push_back({C::kCharacteristics, "Edit", "&Characteristics\tCtrl+D",
                       "Edit number of  input and mode, identificator of graphics, S-matrix file "
                       "name"});
      info.prompt = "Add new S-matrix file";
    }
    if (info.id == C::kEditor) info.prompt = "Call extern editor for edit file.soc";
    table.push_back(info);
    if (info.id == C::kRedraw)
      table.push_back({C::kViewport, "View", "&Viewport\tCtrl+H", "Edit viewport parameters"});
    if (info.id == C::kPoint)
      table.push_back({C::kGraphics, "Config/Color", "&Graphics", "Change color for graphics"});
  }
  return table;
}

PlotProgram KorplotProgram() {
  PlotProgram program;
  program.flavour = KorplotViewerFlavour();
  PlotProgramTexts& texts = program.texts;
  texts.profileKey = kKorplotProfileKey;
  texts.title = QString::fromUtf8(kKorplotTitle);
  texts.about = KorplotAboutInfo();
  texts.aboutCommand = QObject::tr("&About KORPLOT...\tF1");
  texts.aboutKey = QKeySequence(Qt::Key_F1);
  texts.newDocumentName = QStringLiteral("KORGRO");
  // The filter lists the upper-case soc and $oc spellings in the pattern list, since the first
  // part is only the label.
  texts.openFilter = QStringLiteral(
      "*.soc;*.$oc;*.s;*.s2p;*.s4p;*.s6p;*.s8p;*.tab "
      "(*.soc *.$oc *.SOC *.$OC *.s *.s2p *.s4p *.s6p *.s8p *.tab)");
  texts.commands = KorplotCommandTable();
  texts.editMenuBeginsWithSeparator = true;
  program.commandsNeedADocument = true;
  return program;
}

// The shell gets a factory that builds the program description, not a ready-made one.
int RunKorplot(int argc, char** argv) {
  return RunPlotProgram(argc, argv, [] { return KorplotProgram(); });
}

}  // namespace kor
