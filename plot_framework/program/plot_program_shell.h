#pragma once
// The program shell of a graph viewer: its main frame on the window layer
// (9 recent files, two status panes, no dropped files, the window's
// rectangle under "#INIWND" of "#KORGROTS"), its profile, the plot view's
// menus with the program's dialogs and the About box. Each list is one
// ListWindowDocument shown in a PlotView.

#include <QAction>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/main_frame.h"
#include "platform/ui/qt_settings_store.h"
#include "platform/window_placement.h"
#include "plot_framework/plot_view/plot_view.h"
#include "plot_framework/program/plot_program.h"

namespace kor {

platform::PlacementKey PlotProgramPlacementKey();

class PlotProgramShell {
 public:
  explicit PlotProgramShell(PlotProgram program);
  ~PlotProgramShell();
  PlotProgramShell(const PlotProgramShell&) = delete;
  PlotProgramShell& operator=(const PlotProgramShell&) = delete;

  // Opens commandLineFile, else the most recent list that still opens, else
  // a new empty document, and shows the window. False: the program ends.
  bool StartUp(const std::string& commandLineFile) { return frame_->StartUp(commandLineFile); }

  platform::ui::MainFrame& frame() const { return *frame_; }
  platform::ui::QtSettingsStore& profile() { return profile_; }
  PlotView* ActiveView() const;
  // The program ends by a termination signal: the main window closes
  // without questions, and each window says on the console what it could
  // not save.
  void EndBySignal() { endingBySignal_ = true; }

 private:
  QWidget* MakeView(platform::ui::Document& document);
  void AddCommands();
  void HideCommandsWithoutADocument(const std::function<void()>& addMenus);
  void ShowDocumentCommands();
  // File > Exit and the main window's close: each window that holds changes
  // its list could not take asks first; any Cancel keeps them all.
  bool MayCloseEveryWindow();

  const PlotProgram program_;
  platform::ui::QtSettingsStore profile_;
  std::unique_ptr<platform::ui::MainFrame> frame_;
  std::vector<QAction*> documentCommands_;
  bool endingBySignal_ = false;
};

// The program: the application, the shell of makeProgram's program (made
// once the application is there), the event loop. The exit code.
int RunPlotProgram(int argc, char** argv, const std::function<PlotProgram()>& makeProgram);

}  // namespace kor
