// A list KORPLOT and KORLOBE cannot open is refused with the system's reason.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/tests/refusing_places.h"
#include "platform/ui/tests/refused_open.h"
#include "platform/ui/tests/ui_test_app.h"
#include "plot_framework/program/plot_program_shell.h"
#include "smatrix_viewer/shell/korplot_program.h"

namespace {

class KorplotOpenRefusal : public ProgramFolderTest {
 protected:
  KorplotOpenRefusal() : ProgramFolderTest("korplot_refusal") {}
};

TEST_F(KorplotOpenRefusal, AFileThatCannotBeOpenedNamesTheSystemsReason) {
  kor::PlotProgramShell shell(kor::KorplotProgram());
  auto places = kor_test::RefusingPlaces(File("places"), "l.soc");
  places.push_back({"a folder", File("places"), "Is a directory"});
  for (const kor_test::RefusingPlace& place : places) {
    SCOPED_TRACE(place.what);
    const auto refused = platform::ui::test_support::OpenRefused(shell.frame(), place.path);
    EXPECT_FALSE(refused.opened);
    ASSERT_EQ(refused.warnings, 1);
    EXPECT_EQ(refused.text, "Cannot open the file " + place.path + ": " + place.reason);
  }
}

}  // namespace
