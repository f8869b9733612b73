#pragma once
// The program shell of KORPLOT: its main frame on the window layer (9
// recent files, two status panes, no dropped files, the window's rectangle
// under "#INIWND" of "#KORGROTS"), its profile "KOR Zedud/KORPLOT.ini",
// the plot view's menus with the list's dialogs, and the About box (also on
// F1). Each list is one ListWindowDocument shown in a PlotView.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/about_box.h"
#include "platform/ui/main_frame.h"
#include "platform/ui/qt_settings_store.h"
#include "platform/window_placement.h"
#include "plot_framework/plot_view/plot_view.h"
#include "plot_framework/viewer/viewer_flavour.h"

namespace kor {

inline constexpr const char* kKorplotProfileKey = "KORPLOT";
inline constexpr const char* kKorplotTitle = "Zalen S-matrix Output Characteristics Viewer";

platform::PlacementKey KorplotPlacementKey();
platform::ui::AboutBoxInfo KorplotAboutInfo();

// The plot view's commands as KORPLOT's menus show them: its own prompts,
// the list's dialogs, no export to an S-matrix.
std::vector<PlotCommandInfo> KorplotCommandTable();

class KorplotShell {
 public:
  KorplotShell();
  ~KorplotShell();
  KorplotShell(const KorplotShell&) = delete;
  KorplotShell& operator=(const KorplotShell&) = delete;

  // Opens commandLineFile, else the most recent list that still opens, else
  // a new empty document, and shows the window. False: the program ends.
  bool StartUp(const std::string& commandLineFile) { return frame_->StartUp(commandLineFile); }

  platform::ui::MainFrame& frame() const { return *frame_; }
  platform::ui::QtSettingsStore& profile() { return profile_; }
  PlotView* ActiveView() const;

 private:
  QWidget* MakeView(platform::ui::Document& document);
  void AddCommands();
  // Without a document only File, View and Help are offered, and of them
  // only what needs no document.
  void ShowDocumentCommands();

  const ViewerFlavour flavour_;
  platform::ui::QtSettingsStore profile_;
  std::unique_ptr<platform::ui::MainFrame> frame_;
  std::vector<QAction*> documentCommands_;
};

// The program: the application, the shell, the event loop. The exit code.
int RunKorplot(int argc, char** argv);

}  // namespace kor
