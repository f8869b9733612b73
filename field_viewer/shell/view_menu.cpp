/*
 * Builds the View menu, part of the toolbar and keypad chords from the command table, and sends
 * every command to the active COrnavuView's Execute. The constructor walks Commands(), creates
 * nested submenus by popup path and one QAction per command id in actions_. It then puts a fixed
 * subset of those actions on the toolbar with text icons and installs a keypad chord filter.
 * UpdateStates copies enabled, checkable and checked from the active view's controller into each
 * action. It runs at construction, whenever a subwindow activates and before the menu shows. The
 * connections use the frame as context, so the destructor disconnects them itself.
 */
#include "field_viewer/shell/view_menu.h"

#include <QMdiSubWindow>
#include <QPainter>
#include <QToolBar>

#include "field_viewer/control/view_commands.h"
#include "field_viewer/shell/ornavu_view.h"

namespace kor {
namespace {

using namespace view_command;

// The toolbar's buttons in their order (0: a separator) with the short
// texts their icons show.
const std::vector<std::pair<int, const char*>>& ToolBarButtons() {
  // An id of 0 marks a separator; every other id must be a command from Commands(), because the
  // toolbar loop uses actions_[id] directly.
  static const std::vector<std::pair<int, const char*>> buttons = {
      {kZoomIn, "+"},
      {kZoomInX, "+X"},
      {kZoomInY, "+Y"},
      {0, nullptr},
      {kZoomOut, "-"},
      {kZoomOutX, "-X"},
      {kZoomOutY, "-Y"},
      {0, nullptr},
      {kTopologyLine, "TL"},
      {kTopologySurface, "TS"},
      {kTopology3D, "T3"},
      {kBoundaryEps, "bE"},
      {kBoundaryMetal, "bM"},
      {kBoundaryMagnetic, "bN"},
      {kBoundaryAbsorber, "bA"},
      {kBoundaryInput, "bI"},
      {kBlockSizes, "sB"},
      {kLinkListSizes, "sL"},
      {0, nullptr},
      {kEpsLine, "EL"},
      {kEpsSurface, "ES"},
      {kEps3D, "E3"},
      {kEpsZScale, "EZ"},
      {kEpsTypeEps, "E+"},
      {kEpsTypeN, "N"},
      {kEpsTypeB, "B"},
      {kEpsTypeY, "Y"},
      {0, nullptr},
      {kFieldLine, "FL"},
      {kFieldSurface, "FS"},
      {kField3D, "F3"},
      {kSizeScaleX, "sX"},
      {kSizeScaleY, "sY"},
      {kFieldZScale, "FZ"},
      {0, nullptr},
      {kProportional, "P"},
      {0, nullptr},
      {kDefault, "D"},
  };
  return buttons;
}

// Draws the short text, bold and 10 px high, centred on a transparent 20 × 20 pixmap.
QIcon TextIcon(const char* text) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QFont font = painter.font();
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUtf8(text));
  return QIcon(pixmap);
}

// A prompt with a newline splits in two: the part before it is the status tip and the rest is the
// tooltip; with no newline, both get the whole prompt.
QString Tip(const std::string& prompt, bool statusHalf) {
  const auto split = prompt.find('\n');
  if (split == std::string::npos) return QString::fromStdString(prompt);
  return QString::fromStdString(statusHalf ? prompt.substr(0, split) : prompt.substr(split + 1));
}

}  // namespace

QKeySequence KeyOfText(const std::string& keyText) {
  // PortableText reads "Num+" as the keypad modifier, so "Alt+Num+8" becomes Alt+Keypad 8.
  return QKeySequence::fromString(QString::fromStdString(keyText), QKeySequence::PortableText);
}

ViewMenu::ViewMenu(platform::ui::MainFrame& frame, QAction* barBefore) : frame_(frame) {
  QMenu* view = frame.viewMenu();
  // The commands go before the menu's first existing item; when the menu is empty, nullptr makes
  // the inserts append.
  QAction* before = view->actions().isEmpty() ? nullptr : view->actions().front();
  std::map<std::string, QMenu*> popups;
  for (const CommandInfo& c : Commands()) {
    QMenu* menu = view;
    std::string path;
    for (const std::string& popup : c.popups) {
      path += "/" + popup;
      // Submenus are keyed by their full path, such as "/A/B", so a repeated path reuses one menu
      // and the same name under another parent gets its own.
      QMenu*& sub = popups[path];
      if (!sub) {
        sub = new QMenu(QString::fromStdString(popup), menu);
        if (menu == view)
          view->insertMenu(before, sub);
        else
          menu->addMenu(sub);
      }
      menu = sub;
    }
    // Actions are children of the frame and live as long as it does.
    auto* action = new QAction(QString::fromStdString(c.menuText), &frame);
    QList<QKeySequence> keys;
    for (const std::string& key : c.keys) keys.append(KeyOfText(key));
    action->setShortcuts(keys);
    action->setStatusTip(Tip(c.prompt, true));
    action->setToolTip(Tip(c.prompt, false));
    const int id = c.id;
    // The id is captured by value; the command goes to whichever view is active when it fires, and
    // nothing happens when no view is.
    connections_.push_back(QObject::connect(action, &QAction::triggered, &frame, [this, id] {
      if (COrnavuView* active = ActiveView()) active->Execute(id);
    }));
    if (menu == view)
      view->insertAction(before, action);
    else
      menu->addAction(action);
    // A repeated id would replace the earlier entry here, though the earlier action stays in its
    // menu.
    actions_[id] = action;
  }
  // One separator divides the commands from the items the frame already had.
  view->insertSeparator(before);

  QToolBar* bar = frame.toolBar();
  for (const auto& [id, text] : ToolBarButtons()) {
    if (id == 0) {
      // Every insert goes before barBefore, so the buttons keep the table's order.
      bar->insertSeparator(barBefore);
      continue;
    }
    actions_[id]->setIcon(TextIcon(text));
    bar->insertAction(barBefore, actions_[id]);
  }
  bar->insertSeparator(barBefore);

  // Keypad chords are routed the same way as the actions, to the active view.
  keypad_ = std::make_unique<KeypadChordFilter>(frame, [this](int id) {
    if (COrnavuView* active = ActiveView()) active->Execute(id);
  });

  connections_.push_back(QObject::connect(frame.mdiArea(), &QMdiArea::subWindowActivated, &frame,
                                          [this] { UpdateStates(); }));
  connections_.push_back(
      QObject::connect(view, &QMenu::aboutToShow, &frame, [this] { UpdateStates(); }));
  UpdateStates();
}

ViewMenu::~ViewMenu() {
  // These lambdas capture this but their context is the frame, which may outlive the menu, so they
  // must be cut here.
  for (const QMetaObject::Connection& c : connections_) QObject::disconnect(c);
}

QAction* ViewMenu::action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

COrnavuView* ViewMenu::ActiveView() const {
  platform::ui::ChildFrame* child = frame_.ActiveChild();
  return child ? dynamic_cast<COrnavuView*>(child->widget()) : nullptr;
}

void ViewMenu::UpdateStates() {
  COrnavuView* view = ActiveView();
  for (const auto& [id, action] : actions_) {
    // With no active view every action gets CommandState{false}, which disables it.
    const CommandState state = view ? view->controller().State(id) : CommandState{false};
    action->setEnabled(state.enabled);
    action->setCheckable(state.checkable);
    action->setChecked(state.checked);
  }
}

}  // namespace kor
