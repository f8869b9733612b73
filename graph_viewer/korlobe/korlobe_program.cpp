/*
 * Describes the program as data for RunPlotProgram: the viewer flavour, profile key, title, About
 * box, menus and open filter, plus the factory that makes each view's reload waiter.
 */
#include "graph_viewer/korlobe/korlobe_program.h"

#include "graph_viewer/korlobe/korlobe_dialogs.h"
#include "graph_viewer/korlobe/korlobe_viewer_flavour.h"
#include "plot_framework/program/plot_program_shell.h"

namespace kor {

platform::ui::AboutBoxInfo KorlobeAboutInfo() {
  platform::ui::AboutBoxInfo info;
  info.caption = QStringLiteral("About  Zalen Directional Pattern Viewer");
  info.lines = {QStringLiteral("Zalen Directional Pattern Viewer"),
                QStringLiteral("for draw directional pattern Zalen program on graphics "),
                QStringLiteral("Version 4.1")};
  info.manualPath = "viewers/korlobe.html";
  return info;
}

PlotProgram KorlobeProgram(std::function<std::unique_ptr<ReloadWaiter>()> makeWaiter) {
  PlotProgram program;
  program.flavour = KorlobeViewerFlavour();
  PlotProgramTexts& texts = program.texts;
  texts.profileKey = kKorlobeProfileKey;
  texts.title = QString::fromUtf8(kKorlobeTitle);
  texts.about = KorlobeAboutInfo();
  texts.aboutCommand = QObject::tr("&About KORLOBE...");
  texts.newDocumentName = QStringLiteral("KORVXOS");
  // Qt's filter form: a name, then the patterns in parentheses separated by blanks; upper-case
  // .DAT is listed on its own.
  texts.openFilter = QStringLiteral("*.dat;*.dop;*.$op (*.dat *.DAT *.dop *.$op)");
  texts.commands = KorlobeMenuCommands();
  program.makeWaiter = std::move(makeWaiter);
  return program;
}

int RunKorlobe(int argc, char** argv) {
  // RunPlotProgram receives a factory rather than the program, and the default progress waiter is
  // used.
  return RunPlotProgram(argc, argv, [] { return KorlobeProgram(); });
}

}  // namespace kor
