#pragma once
// The program shell of KORLOBE: its main frame on the window layer (9
// recent files, two status panes, no dropped files, the window's rectangle
// under "#INIWND" of "#KORGROTS"), its profile "KOR Zedud/KORLOBE.ini",
// the plot view's menus and the About box. Each list is one KorlobeDocument
// shown in a PlotView.

#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "graph_viewer/korlobe/progress_reload_waiter.h"
#include "platform/ui/about_box.h"
#include "platform/ui/main_frame.h"
#include "platform/ui/qt_settings_store.h"
#include "platform/window_placement.h"
#include "plot_framework/plot_view/plot_view.h"
#include "plot_framework/viewer/viewer_flavour.h"

namespace kor {

inline constexpr const char* kKorlobeProfileKey = "KORLOBE";
inline constexpr const char* kKorlobeTitle = "Zalen Directional Pattern Viewer";

platform::PlacementKey KorlobePlacementKey();
platform::ui::AboutBoxInfo KorlobeAboutInfo();

class KorlobeShell {
 public:
  // makeWaiter gives each view the way it waits for its reloads.
  explicit KorlobeShell(
      std::function<std::unique_ptr<ReloadWaiter>()> makeWaiter = MakeProgressReloadWaiter);
  ~KorlobeShell();
  KorlobeShell(const KorlobeShell&) = delete;
  KorlobeShell& operator=(const KorlobeShell&) = delete;

  // Opens commandLineFile, else the most recent list that still opens, else
  // a new empty document, and shows the window. False: the program ends.
  bool StartUp(const std::string& commandLineFile) { return frame_->StartUp(commandLineFile); }

  platform::ui::MainFrame& frame() const { return *frame_; }
  platform::ui::QtSettingsStore& profile() { return profile_; }
  PlotView* ActiveView() const;

 private:
  QWidget* MakeView(platform::ui::Document& document);
  void AddCommands();

  std::function<std::unique_ptr<ReloadWaiter>()> makeWaiter_;
  const ViewerFlavour flavour_;
  platform::ui::QtSettingsStore profile_;
  std::unique_ptr<platform::ui::MainFrame> frame_;
};

// The program: the application, the shell, the event loop. The exit code.
int RunKorlobe(int argc, char** argv);

}  // namespace kor
