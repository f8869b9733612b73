// A field file Ornavux cannot open is refused with the system's reason.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "field_viewer/shell/ornavux_shell.h"
#include "platform/tests/refusing_places.h"
#include "platform/ui/tests/refused_open.h"
#include "platform/ui/tests/ui_test_app.h"

namespace {

// A test in a folder of its own, named "ornavux_refusal".
class OrnavuxOpenRefusal : public ProgramFolderTest {
 protected:
  OrnavuxOpenRefusal() : ProgramFolderTest("ornavux_refusal") {}
};

TEST_F(OrnavuxOpenRefusal, AFileThatCannotBeOpenedNamesTheSystemsReason) {
  kor::OrnavuxShell shell;
  // Hands the shell's frame, a "places" folder, the file name and the message's opening words to
  // the shared refusal check.
  platform::ui::test_support::ExpectEachPlaceRefused(shell.frame(), File("places"), "w.ex",
                                                     "Cannot open the file ");
}

}  // namespace
