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

class OrnavuxOpenRefusal : public ProgramFolderTest {
 protected:
  OrnavuxOpenRefusal() : ProgramFolderTest("ornavux_refusal") {}
};

TEST_F(OrnavuxOpenRefusal, AFileThatCannotBeOpenedNamesTheSystemsReason) {
  kor::OrnavuxShell shell;
  auto places = kor_test::RefusingPlaces(File("places"), "w.ex");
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
