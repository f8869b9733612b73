// KORPLOT's rows of the programs' table met by KORPLOT's own calls: every
// kind of file planted at each name it reads, writes or removes (see
// platform/tests/planted_nodes.h).

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile_settings_store.h"
#include "platform/program_files.h"
#include "platform/tests/planted_nodes.h"
#include "platform/tests/test_file_writing.h"
#include "platform/ui/test_support/offscreen_test_app.h"
#include "plot_framework/dialogs/logic/t_to_s_export.h"
#include "plot_framework/dialogs/t_to_s_dialog.h"
#include "plot_framework/lists/tests/list_row_drivers.h"
#include "plot_framework/test_support/signal_file_fixture.h"
#include "smatrix_viewer/plot/smatrix_graph_loader.h"
#include "smatrix_viewer/readers/smatrix_graph.h"

namespace {

namespace fs = std::filesystem;
namespace door = kor_test::door;
namespace files = platform::files;
using door::Outcome;

// The export's record: one signal file, its S-matrix at sMatrix.
kor::TtoSRecord ExportRecord(const std::string& sMatrix) {
  const fs::path folder = fs::path(KOR_TEST_TMP_DIR) / "door_signals";
  fs::create_directories(folder);
  EXPECT_TRUE(
      kor_test::WriteTestFile((folder / "two.t").string(), signal_fixture::TwoPortSignalFile()));
  kor::TtoSRecord record;
  record.documentPath = (folder / "l.soc").string();
  record.signalFiles[0] = "two.t";
  record.timeFactor = 1e-9;
  record.tmin = 0.1;
  record.tmax = 0.9;
  record.timeUnit = "ns";
  kor::PrepareTtoSNames(record);
  kor::FillXValues(record);
  for (size_t row = 1; row < record.exportFlags.size(); ++row) record.exportFlags[row] = 0;
  record.sMatrixName = sMatrix;
  return record;
}

std::vector<door::RowDriver> KorplotDrivers() {
  std::vector<door::RowDriver> drivers =
      door::ListRowDrivers(kor::SMatrixListFlavour, files::kPlotListRead, "wg.s", "");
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
  // The export writes the name, its Delete button removes it (after a yes).
  door::RowDriver exported{&files::kSMatrixExport,
                           [](const std::string& path) {
                             kor::TtoSRecord record = ExportRecord(path);
                             const bool written = kor::ExportTtoSRows(record, {});
                             return Outcome{written, record.status};
                           },
                           [](const std::string& path) {
                             kor::CDialogTtoS dialog(ExportRecord(path));
                             std::string reported;
                             dialog.SetQuestion([](QWidget*, const QString&) { return true; });
                             dialog.SetErrorReporter([&reported](QWidget*, const QString& text) {
                               reported = text.toStdString();
                             });
                             dialog.OnDeleteSFile();
                             return Outcome{reported.empty(), reported};
                           }};
  // An empty file: the export never rewrites what it cannot read.
  exported.readable = "";
  exported.onCallingThread = true;
  exported.saysWhatIsKept = true;
  drivers.push_back(exported);
  drivers.push_back({&files::kPlotProfile, [](const std::string& path) {
                       platform::ProfileSettingsStore store(path);
                       const bool stored = store.WriteString("Door", "Value", "WRITTEN");
                       return Outcome{stored, store.notKept()};
                     }});
  return drivers;
}

TEST(KorplotFiles, EveryKindOfFileAtEveryNameIsMetByTheNamesRule) {
  platform::ui::test_support::EnsureOffscreenTestApplication();
  door::DriveProgramRows({"KORPLOT"}, KorplotDrivers(), KOR_TEST_TMP_DIR);
}

}  // namespace
