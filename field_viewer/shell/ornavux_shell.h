#pragma once
// The program shell of Ornavux: its main frame on the window layer (7
// recent files, two status panes, dropped files, children maximised, the
// window's rectangle under "#INIWND"), its profile, its menus and its About
// box. Each field file is one FieldDocument shown in COrnavuViews, whose
// commands the View menu and the toolbar carry.

#include <QStringList>
#include <memory>
#include <string>

#include "field_viewer/shell/view_menu.h"
#include "platform/ui/about_box.h"
#include "platform/ui/application.h"
#include "platform/ui/main_frame.h"
#include "platform/ui/qt_settings_store.h"
#include "platform/window_placement.h"

namespace kor {

inline constexpr const char* kOrnavuxProfileKey = "Ornavux";
inline constexpr const char* kOrnavuxTitle = "Zalen Vx Output Field Viewer";
inline constexpr const char* kOrnavuxSaveRefusal =
    "Ornavux only shows field files. Saving is not supported; the file is not changed.";

platform::PlacementKey OrnavuxPlacementKey();
platform::ui::AboutBoxInfo OrnavuxAboutInfo();

class OrnavuxShell {
 public:
  // The profile is "KOR Zedud/Ornavux.ini" of the user's settings folder.
  OrnavuxShell();
  ~OrnavuxShell();
  OrnavuxShell(const OrnavuxShell&) = delete;
  OrnavuxShell& operator=(const OrnavuxShell&) = delete;

  // Opens commandLineFile, else the most recent field file that still
  // opens, else a new empty document, and shows the window. False: the
  // program ends.
  bool StartUp(const std::string& commandLineFile) { return frame_->StartUp(commandLineFile); }

  platform::ui::MainFrame& frame() const { return *frame_; }
  platform::ui::QtSettingsStore& profile() { return profile_; }
  ViewMenu& viewMenu() const { return *viewMenu_; }

 private:
  void AddCommands();
  void RefuseSaving();

  platform::ui::QtSettingsStore profile_;
  std::unique_ptr<platform::ui::MainFrame> frame_;
  std::unique_ptr<ViewMenu> viewMenu_;
  QAction* printAction_ = nullptr;  // the frame's
};

// The program: the application, the shell, the event loop. The exit code.
int RunOrnavux(int argc, char** argv);

}  // namespace kor
