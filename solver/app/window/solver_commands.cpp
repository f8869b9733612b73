#include "solver/app/window/solver_commands.h"

#include <QMenu>

namespace kor::app {

namespace {
constexpr int kUpdateIntervalMs = 200;
}

SolverCommands::SolverCommands(platform::ui::MainFrame& frame) : frame_(frame) {
  QMenu* run = frame_.AddMenuBeforeHelp(QStringLiteral("&Run"));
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

  QMenu* view = frame_.AddMenuBeforeHelp(QStringLiteral("&View"));
  Add(view, ViewCommand::kStatistics, "St&atistics\tShift+F4", Qt::SHIFT | Qt::Key_F4,
      "View statistics dialog\nView statistics dialog", &SolverView::OnStatistics);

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

  QMenu* file = frame_.fileMenu();
  QAction* saveAs = new QAction(QStringLiteral("Save &As..."), file);
  file->insertAction(frame_.actions().fileClose, saveAs);
  Connect(saveAs, ViewCommand::kSaveAs, &SolverView::OnSaveAs);
  QAction* print = new QAction(QStringLiteral("&Print..."), file);
  print->setShortcut(Qt::CTRL | Qt::Key_P);
  file->insertAction(frame_.actions().fileClose, print);
  Connect(print, ViewCommand::kPrint, &SolverView::OnPrint);
  QAction* preview = new QAction(QStringLiteral("Print Pre&view"), file);
  file->insertAction(frame_.actions().fileClose, preview);
  Connect(preview, ViewCommand::kPrintPreview, &SolverView::OnPrintPreview);

  QToolBar* bar = frame_.toolBar();
  bar->addAction(frame_.actions().fileNew);
  bar->addAction(frame_.actions().fileOpen);
  bar->addSeparator();
  bar->addAction(actions_.at(ViewCommand::kStatistics));
  bar->addSeparator();
  for (ViewCommand command :
       {ViewCommand::kLoadFirstStep, ViewCommand::kRun, ViewCommand::kStop, ViewCommand::kRunStep,
        ViewCommand::kLoadStep, ViewCommand::kSkipStep, ViewCommand::kBackStep})
    bar->addAction(actions_.at(command));
  bar->addSeparator();
  for (ViewCommand command : {ViewCommand::kTopology, ViewCommand::kFieldOutput,
                              ViewCommand::kSynchronization, ViewCommand::kExportPattern})
    bar->addAction(actions_.at(command));
  bar->addSeparator();
  bar->addAction(actions_.at(ViewCommand::kSound));
  bar->addAction(actions_.at(ViewCommand::kAutoRun));
  bar->addSeparator();
  bar->addAction(actions_.at(ViewCommand::kPrint));
  bar->addAction(frame_.actions().about);

  for (QMenu* menu : {view, run, config, sound, file})
    QObject::connect(menu, &QMenu::aboutToShow, &idle_, [this] { Update(); });
  QObject::connect(&idle_, &QTimer::timeout, [this] { Update(); });
  QObject::connect(frame_.mdiArea(), &QMdiArea::subWindowActivated, &idle_, [this] { Update(); });
  idle_.start(kUpdateIntervalMs);
  Update();
}

QAction* SolverCommands::Add(QMenu* menu, ViewCommand command, const char* text,
                             const QKeySequence& key, const char* tooltip,
                             void (SolverView::*handler)()) {
  const QString full = QString::fromUtf8(text);
  QAction* action = menu->addAction(full.section('\t', 0, 0));
  action->setShortcut(key);
  // The prompt before the newline is never shown: the status bar is the program's.
  action->setToolTip(QString::fromUtf8(tooltip).section('\n', 1));
  Connect(action, command, handler);
  return action;
}

void SolverCommands::Connect(QAction* action, ViewCommand command, void (SolverView::*handler)()) {
  QObject::connect(action, &QAction::triggered, &idle_, [this, handler] {
    if (SolverView* view = ActiveView()) (view->*handler)();
    Update();
  });
  actions_[command] = action;
}

SolverView* SolverCommands::ActiveView() const {
  platform::ui::ChildFrame* child = frame_.ActiveChild();
  return child ? dynamic_cast<SolverView*>(child->view()) : nullptr;
}

void SolverCommands::Update() {
  SolverView* view = ActiveView();
  const DocumentStates states = view ? view->States() : DocumentStates{};
  for (auto& [command, action] : actions_) {
    const CommandState state = UpdateRule(command, states);
    action->setEnabled(view && state.enabled);
    action->setCheckable(state.checked.has_value());
    if (state.checked) action->setChecked(*state.checked);
  }
  // The frame's Close follows the same rule as the view's commands.
  frame_.actions().fileClose->setEnabled(!view || UpdateRule(ViewCommand::kClose, states).enabled);
}

}  // namespace kor::app
