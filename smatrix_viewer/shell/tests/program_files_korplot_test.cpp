// KORPLOT's rows of the programs' table met by KORPLOT's own calls: every
// kind of file planted at each name it reads, writes or removes (see
// platform/tests/planted_nodes.h).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/profile_settings_store.h"
#include "platform/program_files.h"
#include "platform/tests/planted_nodes.h"
#include "platform/ui/test_support/offscreen_test_app.h"
#include "plot_framework/lists/tests/list_row_drivers.h"
#include "smatrix_viewer/plot/smatrix_graph_loader.h"
#include "smatrix_viewer/readers/smatrix_graph.h"

namespace {

namespace door = kor_test::door;
namespace files = platform::files;
using door::Outcome;

// Builds one driver per programs'-table row KORPLOT touches: the plot-list rows from
// ListRowDrivers first, then the shown S-matrix and the profile.
std::vector<door::RowDriver> KorplotDrivers() {
  std::vector<door::RowDriver> drivers =
      door::ListRowDrivers(kor::SMatrixListFlavour, files::kPlotListRead, "wg.s", "");
  // The shown-file driver counts as read when ReadSMatrixGraph yields at least one point; its
  // reason is the reader's error text, or "not read" when that text is empty.
  door::RowDriver shown{&files::kSMatrixShown, [](const std::string& path) {
                          kor::SMatrixElement element;
                          const kor::SMatrixGraph graph = kor::ReadSMatrixGraph(element, path);
                          return Outcome{graph.count > 0, graph.errorText.empty()
                                                              ? std::string("not read")
                                                              : graph.errorText};
                        }};
  // The solver's S-matrix of the shipped example.
  shown.readable = door::Contents(std::string(KOR_KORPLOT_EXAMPLE_DIR) + "/waveguide_two_ports.s");
  drivers.push_back(shown);
  // The profile driver writes one string under section "Door", key "Value"; its outcome pairs the
  // write's success with store.notKept().
  drivers.push_back({&files::kPlotProfile, [](const std::string& path) {
                       platform::ProfileSettingsStore store(path);
                       const bool stored = store.WriteString("Door", "Value", "WRITTEN");
                       return Outcome{stored, store.notKept()};
                     }});
  return drivers;
}

TEST(KorplotFiles, EveryKindOfFileAtEveryNameIsMetByTheNamesRule) {
  // The offscreen application is ensured before DriveProgramRows runs the KORPLOT rows with these
  // drivers in KOR_TEST_TMP_DIR.
  platform::ui::test_support::EnsureOffscreenTestApplication();
  door::DriveProgramRows({"KORPLOT"}, KorplotDrivers(), KOR_TEST_TMP_DIR);
}

}  // namespace
