// The main window with a shipped example loaded by the real calculation,
// saved as a picture under the build tree for a look by eye.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>

#include "foundation/services/solver_services.h"
#include "platform/ui/qt_settings_store.h"
#include "platform/ui/tests/ui_test_app.h"
#include "solver/app/window/solver_main_window.h"
#include "solver/core/calculation/rect_node.h"

namespace {

namespace fs = std::filesystem;

TEST(SolverWindowScreenshot, LoadedExampleShowsItsStepInPaneZero) {
  EnsureTestApplication();
  // Batch mode is switched off so that the view's initial update only loads the step and does not
  // start the run.
  kor::ClearAutoRun();
  const fs::path folder = fs::path(TestScratch()) / "screenshot";
  // The folder is removed and made again, so each run starts from a fresh copy of the example.
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(fs::path(KOR_SOURCE_DIR) / "examples/straight_line.tpl",
                folder / "straight_line.tpl");
  const std::string profilePath = platform::ui::QtSettingsStore::ProfilePath("solver_screenshot");
  // The profile file is deleted first, so that settings stored by an earlier run cannot change the
  // picture; only the main frame's size and place are then stored.
  fs::remove(profilePath);
  platform::ui::QtSettingsStore profile(profilePath);
  profile.WriteString("Solvix_H Config", "MainFrameSizeAndPlace__1", "0 1000 0 700");
  platform::MemorySettingsStore windowsProfile;
  kor::app::ViewContext context;
  context.profile = &profile;
  context.windowsProfile = &windowsProfile;
  // This test uses the real X-mode calculation, not the fake one, so the example is truly loaded.
  kor::app::SolverMainWindow window(kor::core::kXModeIdentity, context,
                                    kor::core::MakeXModeCalculation,
                                    [] { return kor::core::RunSettings{}; });
  ASSERT_TRUE(window.frame().StartUp((folder / "straight_line.tpl").string()));
  // Pane texts reach the frame only when the GUI thread handles its events: the flush queues them
  // and processEvents applies them.
  window.services().FlushPanes();
  QApplication::processEvents();
  // LoadCurrentStep's "Step:%d;%s" with step 1 and the calculation's error text "Error:no" gives
  // this text.
  EXPECT_EQ(window.frame().PaneText(0).toStdString(), "Step:1;Error:no");
  EXPECT_EQ(window.frame().windowTitle().toStdString(), "Solvix X analyzer - [straight_line.tpl]");
  const QImage picture = window.frame().grab().toImage();
  ASSERT_FALSE(picture.isNull());
  const std::string file = TestScratch() + "/solver_window_loaded_task.png";
  EXPECT_TRUE(picture.save(QString::fromStdString(file)));
  EXPECT_TRUE(window.frame().close());
}

}  // namespace
