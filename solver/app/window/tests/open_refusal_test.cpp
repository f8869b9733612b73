// A task the solver window cannot open is refused with the system's reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fake_calculation.h"
#include "platform/settings_store.h"
#include "platform/tests/refusing_places.h"
#include "platform/ui/qt_settings_store.h"
#include "platform/ui/tests/refused_open.h"
#include "platform/ui/tests/ui_test_app.h"
#include "solver/app/window/solver_main_window.h"

namespace {

class SolverOpenRefusal : public ProgramFolderTest {
 protected:
  SolverOpenRefusal() : ProgramFolderTest("solver_refusal") {}
};

TEST_F(SolverOpenRefusal, ATaskThatCannotBeOpenedNamesTheSystemsReason) {
  platform::ui::QtSettingsStore profile(
      platform::ui::QtSettingsStore::ProfilePath("solver_open_refusal"));
  platform::MemorySettingsStore windowsProfile;
  kor::app::ViewContext context;
  context.profile = &profile;
  context.windowsProfile = &windowsProfile;
  FakeCalculationScript script;
  kor::app::SolverMainWindow window(
      kor::core::kXModeIdentity, context, FakeCalculations(script),
      [] { return kor::core::RunSettings{}; }, [](QWidget*) { return false; });
  auto places = kor_test::RefusingPlaces(File("places"), "a.tpl");
  places.push_back({"a folder", File("places"), "Is a directory"});
  for (const kor_test::RefusingPlace& place : places) {
    SCOPED_TRACE(place.what);
    const auto refused = platform::ui::test_support::OpenRefused(window.frame(), place.path);
    EXPECT_FALSE(refused.opened);
    ASSERT_EQ(refused.warnings, 1);
    EXPECT_EQ(refused.text, "Can't open file " + place.path + ": " + place.reason);
  }
}

}  // namespace
