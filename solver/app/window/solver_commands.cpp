/*
 * Builds the solver's menus, File entries and toolbar in the main frame, and records each
 * command's QAction in actions_ under its ViewCommand. Each command's trigger calls its handler on
 * the active child's SolverView, if there is one, and then refreshes. Update reads the view's
 * DocumentStates and runs UpdateRule for every command to set its enabled and check state. It also
 * hides the document-only menus when no view is active and gates the frame's Close. Refreshes come
 * from a 200 ms timer, from each menu's aboutToShow, from subwindow activation and from each
 * trigger.
 */
#include "solver/app/window/solver_commands.h"

#include <QMenu>

namespace kor::app {

namespace {
// Period of the idle refresh timer; each tick reruns Update over every recorded command.
constexpr int kUpdateIntervalMs = 200;
}

SolverCommands::SolverCommands(platform::ui::MainFrame& frame) : frame_(frame) {
  QMenu* run = frame_.AddMenuBeforeHelp(QStringLiteral("&Run"));
  // Each entry gives the ViewCommand key, the menu text with its key after a tab, the real
  // shortcut, a prompt and a tooltip split by a newline, and the view's handler.
  Add(run, ViewCommand::kRun, "Run\tF5", Qt::Key_F5,
      "Run calculation at current step to last step\nRun", &SolverView::OnRun);
  Add(run, ViewCommand::kLoadFirstStep, "Load first step\tShift+F5", Qt::SHIFT | Qt::Key_F5,
      "Load first step\nLoad first step", &SolverView::OnLoadFirstStep);
  Add(run, ViewCommand::kRunStep, "Run Step\tF8", Qt::Key_F8,
      "Run calculation current step\nRun step", &SolverView::OnRunStep);
  Add(run, ViewCommand::kLoadStep, "Load Step\tShift+F8", Qt::SHIFT | Qt::Key_F8,
      "Load current step\nLoad step", &SolverView::OnLoadStep);
  Add(run, ViewCommand::kSkipStep, "Skip Step\tCtrl+F6", Qt::CTRL | Qt::Key_F6,
      "Skip step\nSkip step", &SolverView::OnSkipStep);
  Add(run, ViewCommand::kBackStep, "Back Step\tAlt+F6", Qt::ALT | Qt::Key_F6,
      "Back step\nBack step", &SolverView::OnBackStep);
  Add(run, ViewCommand::kStop, "&Stop\tAlt+F5", Qt::ALT | Qt::Key_F5,
      "Stop calculation thred\nStop", &SolverView::OnStop);

  // View is the frame's own menu; the separator sets the solver's entries apart from the frame's.
  QMenu* view = frame_.viewMenu();
  view->addSeparator();
  Add(view, ViewCommand::kStatistics, "St&atistics\tShift+F4", Qt::SHIFT | Qt::Key_F4,
      "View statistics dialog\nView statistics dialog", &SolverView::OnStatistics);
  Add(view, ViewCommand::kEdit, "&Edit\tAlt+F7", Qt::ALT | Qt::Key_F7,
      "Edit *.tpl in extern editor\nExtern edit", &SolverView::OnEdit);
  Add(view, ViewCommand::kOutput, "Outp&ut\tAlt+Shift+F4", Qt::ALT | Qt::SHIFT | Qt::Key_F4,
      "View output\nView output", &SolverView::OnOutput);
  // An empty key sequence: this entry has no shortcut.
  Add(view, ViewCommand::kFieldAndTopology, "&Field and topology", {},
      "View field and topology\nView field and topology", &SolverView::OnFieldAndTopology);
  Add(view, ViewCommand::kSmatrix, "S-&matrix\tCtrl+Shift+F4", Qt::CTRL | Qt::SHIFT | Qt::Key_F4,
      "View S-matrix\nView S-matrix", &SolverView::OnSmatrix);
  Add(view, ViewCommand::kDirectionalPattern, "&Directional Pattern\tCtrl+Alt+F4",
      Qt::CTRL | Qt::ALT | Qt::Key_F4, "View Directional Pattern\nView Directional Pattern",
      &SolverView::OnDirectionalPattern);
  QMenu* viewer = frame_.AddMenuBeforeHelp(QStringLiteral("V&iewer"));
  Add(viewer, ViewCommand::kEditorChoice, "&Editor", {}, "Set extern editor name\nExtern editor",
      &SolverView::OnEditorChoice);
  Add(viewer, ViewCommand::kSignalViewerChoice, "&Output signal", {},
      "Set extern viewer name\nOutput signal viewer name", &SolverView::OnSignalViewerChoice);
  Add(viewer, ViewCommand::kFieldViewerChoice, "&Field", {},
      "Set extern field viewer name\nOutput field viewer name", &SolverView::OnFieldViewerChoice);
  Add(viewer, ViewCommand::kSmatrixViewerChoice, "&S-matrix", {},
      "Set extern S-matrix viewer name\nS-matrix output viewer name",
      &SolverView::OnSmatrixViewerChoice);
  Add(viewer, ViewCommand::kPatternViewerChoice, "Directional Pattern", {},
      "Set extern Directional Pattern viewer name\nDirectional Pattern output viewer name",
      &SolverView::OnPatternViewerChoice);

  QMenu* config = frame_.AddMenuBeforeHelp(QStringLiteral("&Config"));
  Add(config, ViewCommand::kTopology, "T&opology\tF4", Qt::Key_F4,
      "Output topology\nOutput topology", &SolverView::OnTopology);
  Add(config, ViewCommand::kFieldOutput, "&Field\tCtrl+F4", Qt::CTRL | Qt::Key_F4,
      "Output fields\nOutput fields", &SolverView::OnFieldOutput);
  Add(config, ViewCommand::kSynchronization, "&Synchronization", {},
      "Synchronization run and viewer process\nSynchronization", &SolverView::OnSynchronization);
  Add(config, ViewCommand::kExportPattern, "&Directional Pattern", {},
      "Export *.AMP and *.FAZ file to directional Pattern file\nExport to directional Pattern file",
      &SolverView::OnExportPattern);
  config->addSeparator();
  Add(config, ViewCommand::kBackground, "&BackGround", {},
      "Set color for background\nBackground color", &SolverView::OnBackground);
  Add(config, ViewCommand::kOutputFormat, "&OutputDataFile", {},
      "Set format for output data file\nFormat output data file",
      &SolverView::OnFormatOutputDataFile);
  Add(config, ViewCommand::kAutoRun, "&AutoRun", {},
      "Automatic start on performance of calculations and exit from the program\nBatch mode",
      &SolverView::OnAutoRun);
  Add(config, ViewCommand::kComputeOnGpu, "Compute on &GPU (OpenCL)", {},
      "Calculation on the video card (OpenCL, linux64 build); the keys /GPU and /CPU are "
      "stronger\nCompute on GPU",
      &SolverView::OnComputeOnGpu);
  Add(config, ViewCommand::kSetup, "Setup", {},
      "Reread data from the setup program\nRead setup data", &SolverView::OnSetup);
  QMenu* sound = frame_.AddMenuBeforeHelp(QStringLiteral("S&ound"));
  Add(sound, ViewCommand::kSound, "On/Off", {}, "Sound effect\nSound effect", &SolverView::OnSound);
  Add(sound, ViewCommand::kMelody, "Melody", {},
      "Set melody for sound effects\nSet melody for sound effects", &SolverView::OnMelody);

  // Save As, Print and Print Preview go in just before the frame's Close. They bypass Add, so they
  // get no tooltip, and only Print has a shortcut.
  QMenu* file = frame_.fileMenu();
  QAction* saveAs = new QAction(QStringLiteral("Save &As..."), file);
  file->insertAction(frame_.actions().fileClose, saveAs);
  // Connect still records these under their ViewCommand, so Update enables them by the rules like
  // the rest.
  Connect(saveAs, ViewCommand::kSaveAs, &SolverView::OnSaveAs);
  QAction* print = new QAction(QStringLiteral("&Print..."), file);
  print->setShortcut(Qt::CTRL | Qt::Key_P);
  file->insertAction(frame_.actions().fileClose, print);
  Connect(print, ViewCommand::kPrint, &SolverView::OnPrint);
  QAction* preview = new QAction(QStringLiteral("Print Pre&view"), file);
  file->insertAction(frame_.actions().fileClose, preview);
  Connect(preview, ViewCommand::kPrintPreview, &SolverView::OnPrintPreview);

  // Must follow every Add and Connect: BuildToolBar looks each command up with actions_.at, which
  // throws for one not yet recorded.
  BuildToolBar();
  documentMenus_ = {run, viewer, config, sound};

  // Opening a menu refreshes first, so its entries show the state at that moment, not at the last
  // tick. idle_ is the receiver, so these connections end with this object.
  for (QMenu* menu : {run, config, sound, file, view, viewer})
    QObject::connect(menu, &QMenu::aboutToShow, &idle_, [this] { Update(); });
  // The sender is idle_ itself, so this connection also ends with this object.
  QObject::connect(&idle_, &QTimer::timeout, [this] { Update(); });
  // Switching child windows changes ActiveView, so the states follow the newly active document at
  // once.
  QObject::connect(frame_.mdiArea(), &QMdiArea::subWindowActivated, &idle_, [this] { Update(); });
  // The first Update runs now, so the menus start right before the first tick, with the document
  // menus hidden when nothing is open.
  idle_.start(kUpdateIntervalMs);
  Update();
}

void SolverCommands::BuildToolBar() {
  // Short labels a user tells apart at a glance (the menus keep the long
  // texts; the tooltips say more), in the menu resource's order; null: a
  // separator.
  struct Button {
    QAction* action;
    const char* label;
  };
  const platform::ui::MainFrame::Actions& frameActions = frame_.actions();
  // Finds an action recorded by Add or Connect; at() throws if the command is missing.
  auto command = [this](ViewCommand c) { return actions_.at(c); };
  const Button buttons[] = {
      {frameActions.fileNew, "New"},
      {frameActions.fileOpen, "Open"},
      {nullptr, nullptr},
      {command(ViewCommand::kEdit), "Edit"},
      {command(ViewCommand::kOutput), "Signal"},
      {command(ViewCommand::kFieldAndTopology), "Field view"},
      {command(ViewCommand::kSmatrix), "S-matrix"},
      {command(ViewCommand::kDirectionalPattern), "Pattern"},
      {nullptr, nullptr},
      {command(ViewCommand::kStatistics), "Stats"},
      {nullptr, nullptr},
      {command(ViewCommand::kLoadFirstStep), "First"},
      {command(ViewCommand::kRun), "Run"},
      {command(ViewCommand::kStop), "Stop"},
      {command(ViewCommand::kRunStep), "Step"},
      {command(ViewCommand::kLoadStep), "Load"},
      {command(ViewCommand::kSkipStep), "Skip"},
      {command(ViewCommand::kBackStep), "Back"},
      {nullptr, nullptr},
      {command(ViewCommand::kTopology), "Topo"},
      {command(ViewCommand::kFieldOutput), "Fields"},
      {command(ViewCommand::kSynchronization), "Sync"},
      {command(ViewCommand::kExportPattern), "Export"},
      {nullptr, nullptr},
      {command(ViewCommand::kSound), "Sound"},
      {command(ViewCommand::kAutoRun), "Auto"},
      {nullptr, nullptr},
      {command(ViewCommand::kPrint), "Print"},
      {frameActions.about, "About"},
  };
  QToolBar* bar = frame_.toolBar();
  for (const Button& button : buttons) {
    // A null action marks a group boundary and becomes a separator; its label is not read.
    if (!button.action) {
      bar->addSeparator();
      continue;
    }
    // The toolbar shows the icon text, while the menu keeps its full text. It is the same QAction
    // in both, so Update's enabling and checking reach the button and the entry alike, the frame's
    // New, Open and About included.
    button.action->setIconText(QString::fromUtf8(button.label));
    bar->addAction(button.action);
  }
}

QAction* SolverCommands::Add(QMenu* menu, ViewCommand command, const char* text,
                             const QKeySequence& key, const char* tooltip,
                             void (SolverView::*handler)()) {
  // "Run\tF5" shows as "Run" in the menu, since the F5 there is only a reminder and key sets the
  // real shortcut. The tooltip keeps what follows the newline, so "Run calculation current
  // step\nRun step" gives "Run step".
  const QString full = QString::fromUtf8(text);
  QAction* action = menu->addAction(full.section('\t', 0, 0));
  // An empty key clears any shortcut.
  action->setShortcut(key);
  // The prompt before the newline is never shown: the status bar is the program's.
  action->setToolTip(QString::fromUtf8(tooltip).section('\n', 1));
  Connect(action, command, handler);
  return action;
}

void SolverCommands::Connect(QAction* action, ViewCommand command, void (SolverView::*handler)()) {
  // The member pointer is applied to whichever view is active when the trigger fires. With no
  // active view the trigger only refreshes.
  QObject::connect(action, &QAction::triggered, &idle_, [this, handler] {
    if (SolverView* view = ActiveView()) (view->*handler)();
    // The refresh follows the handler, so a command that starts or stops a run changes the menus
    // at once.
    Update();
  });
  // Keyed by command; Update and action() find the QAction here. Each command in the constructor
  // is connected once.
  actions_[command] = action;
}

SolverView* SolverCommands::ActiveView() const {
  platform::ui::ChildFrame* child = frame_.ActiveChild();
  // dynamic_cast gives null when the active child holds some other widget, which Update and the
  // triggers treat as no document.
  return child ? dynamic_cast<SolverView*>(child->view()) : nullptr;
}

void SolverCommands::Update() {
  SolverView* view = ActiveView();
  // Without a view the rules run on default states, and the enabled flag below is forced off
  // whatever a rule says.
  const DocumentStates states = view ? view->States() : DocumentStates{};
  for (auto& [command, action] : actions_) {
    const CommandState state = UpdateRule(command, states);
    action->setEnabled(view && state.enabled);
    // Checkable only when the rule gives a check value; a rule with none turns the action plain
    // again.
    action->setCheckable(state.checked.has_value());
    if (state.checked) action->setChecked(*state.checked);
  }
  // With no document the menu bar holds File, View and Help only.
  for (QMenu* menu : documentMenus_) menu->menuAction()->setVisible(view != nullptr);
  // The frame's Close follows the same rule as the view's commands.
  frame_.actions().fileClose->setEnabled(!view || UpdateRule(ViewCommand::kClose, states).enabled);
}

}  // namespace kor::app
