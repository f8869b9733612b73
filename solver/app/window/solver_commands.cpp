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

  QToolBar* bar = frame_.toolBar();
  bar->addSeparator();
  for (ViewCommand command :
       {ViewCommand::kLoadFirstStep, ViewCommand::kRun, ViewCommand::kStop, ViewCommand::kRunStep,
        ViewCommand::kLoadStep, ViewCommand::kSkipStep, ViewCommand::kBackStep})
    bar->addAction(actions_.at(command));

  QObject::connect(run, &QMenu::aboutToShow, &idle_, [this] { Update(); });
  QObject::connect(&idle_, &QTimer::timeout, [this] { Update(); });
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
  QObject::connect(action, &QAction::triggered, &idle_, [this, handler] {
    if (SolverView* view = ActiveView()) (view->*handler)();
    Update();
  });
  actions_[command] = action;
  return action;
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
}

}  // namespace kor::app
