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

// Fixture whose only addition to ProgramFolderTest is the folder name "korplot_refusal" handed to
// its constructor.
class KorplotOpenRefusal : public ProgramFolderTest {
 protected:
  KorplotOpenRefusal() : ProgramFolderTest("korplot_refusal") {}
};

TEST_F(KorplotOpenRefusal, AFileThatCannotBeOpenedNamesTheSystemsReason) {
  kor::PlotProgramShell shell(kor::KorplotProgram());
  // ExpectEachPlaceRefused drives the shell's frame with the list name "l.soc" at each place under
  // File("places"), checking the refusal against the text "Cannot open the file ".
  platform::ui::test_support::ExpectEachPlaceRefused(shell.frame(), File("places"), "l.soc",
                                                     "Cannot open the file ");
}

}  // namespace
