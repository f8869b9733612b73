/*
 * Builds a graph viewer's menus from a command table. A map keyed by path creates each menu or
 * submenu on first use. Each action, when triggered, passes its command to whatever view
 * activeView returns at that moment. Checkable items refresh from that view each time their menu
 * opens.
 */
#include "plot_framework/plot_view/plot_menus.h"

#include <QMenuBar>
#include <map>
#include <string>

#include "platform/ui/viewer_commands.h"
#include "plot_framework/plot_view/plot_view.h"

namespace kor {

void AddPlotCommandMenus(platform::ui::MainFrame& frame, const std::vector<PlotCommandInfo>& table,
                         std::function<PlotView*()> activeView) {
  QMenu* file = frame.fileMenu();
  QAction* afterClose = platform::ui::FileActionAfterClose(frame);

  std::map<std::string, QMenu*> menus = {{"View", frame.viewMenu()}};
  // A path without a slash becomes a top-level menu before Help. Otherwise its parent path must
  // already be in the map, which is why the menus below are created parents first.
  const auto menuFor = [&](const std::string& path) -> QMenu* {
    if (auto found = menus.find(path); found != menus.end()) return found->second;
    const size_t slash = path.rfind('/');
    QMenu* menu = nullptr;
    if (slash == std::string::npos) {
      menu = frame.AddMenuBeforeHelp(QString::fromStdString("&" + path));
    } else {
      QMenu* parent = menus.count(path.substr(0, slash)) ? menus[path.substr(0, slash)] : nullptr;
      menu = parent ? parent->addMenu(QString::fromStdString(path.substr(slash + 1))) : nullptr;
    }
    menus[path] = menu;
    return menu;
  };
  // Edit before View, Config after it, as the view's menu has them.
  menuFor("Edit");
  // Edit is moved in front of View. The later menus are created here in a fixed order, so the
  // table's order does not decide where they go.
  frame.menuBar()->insertMenu(frame.viewMenu()->menuAction(), menus["Edit"]);
  menuFor("View/Zoom");
  menuFor("View/Translate");
  menuFor("View/Translate/Change Xmax, Xmin");
  menuFor("View/Translate/Change Ymax, Ymin");
  menuFor("Config");
  menuFor("Config/Color");

  for (const PlotCommandInfo& info : table) {
    auto* action = new QAction(QString::fromLatin1(info.text), &frame);
    action->setStatusTip(QString::fromLatin1(info.prompt));
    action->setCheckable(info.checkable);
    const PlotCommand command = info.id;
    QObject::connect(action, &QAction::triggered, &frame, [activeView, command] {
      if (PlotView* view = activeView()) view->ExecuteCommand(command);
    });
    if (std::string(info.menu) == "File") {
      // Each action is inserted before the same one, which keeps the File items in table order
      // just after Close.
      file->insertAction(afterClose, action);
      continue;
    }
    QMenu* menu = menuFor(info.menu);
    menu->addAction(action);
    if (info.checkable) {
      // The checked state is read from the active view each time the menu opens; with no view it
      // shows as unchecked.
      QObject::connect(menu, &QMenu::aboutToShow, action, [activeView, action, command] {
        PlotView* view = activeView();
        action->setChecked(view && (command == PlotCommand::kAutoX ? view->state().nAFlagX
                                                                   : view->state().nAFlagY));
      });
    }
  }
}

}  // namespace kor
