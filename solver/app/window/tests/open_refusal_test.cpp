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

// The fixture gets its own program folder under the name "solver_refusal"; File("places") below
// names a path within it.
class SolverOpenRefusal : public ProgramFolderTest {
 protected:
  SolverOpenRefusal() : ProgramFolderTest("solver_refusal") {}
};

TEST_F(SolverOpenRefusal, ATaskThatCannotBeOpenedNamesTheSystemsReason) {
  platform::ui::QtSettingsStore profile(
      platform::ui::QtSettingsStore::ProfilePath("solver_open_refusal"));
  // The Windows profile lives only in memory for this test, so no program names are read from or
  // written to a file.
  platform::MemorySettingsStore windowsProfile;
  kor::app::ViewContext context;
  context.profile = &profile;
  context.windowsProfile = &windowsProfile;
  FakeCalculationScript script;
  // The calculations follow the default script, with one step whose run returns at once, and every
  // new document gets default run settings.
  kor::app::SolverMainWindow window(
      kor::core::kXModeIdentity, context, FakeCalculations(script),
      [] { return kor::core::RunSettings{}; }, [](QWidget*) { return false; });
  // The shared helper gets the frame, the folder of places, the task name "a.tpl" and the text the
  // refusal message is expected to carry.
  platform::ui::test_support::ExpectEachPlaceRefused(window.frame(), File("places"), "a.tpl",
                                                     "Can't open file ");
}

}  // namespace
