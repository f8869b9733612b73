// KORLOBE's rows of the programs' table met by KORLOBE's own calls: every
// kind of file planted at each name it reads, writes or removes (see
// platform/tests/planted_nodes.h).

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graph_viewer/flavour/korlobe_flavour.h"
#include "graph_viewer/korlobe/emitter_pattern_loader.h"
#include "graph_viewer/pattern_array.h"
#include "graph_viewer/pattern_constants.h"
#include "graph_viewer/tests/pattern_test_files.h"
#include "platform/profile_settings_store.h"
#include "platform/program_files.h"
#include "platform/tests/planted_nodes.h"
#include "platform/tests/test_file_writing.h"
#include "platform/ui/test_support/offscreen_test_app.h"
#include "plot_framework/dialogs/logic/t_to_s_export.h"
#include "plot_framework/dialogs/t_to_s_dialog.h"
#include "plot_framework/lists/tests/list_row_drivers.h"
#include "plot_framework/test_support/signal_file_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace door = kor_test::door;
namespace files = platform::files;
using door::Outcome;

// n emitters 1 mm apart; from 400 on the array keeps its cache.
std::string EmitterText(int n) {
  std::vector<patterntest::TestEmitter> emitters;
  for (int i = 0; i < n; ++i) {
    patterntest::TestEmitter e;
    e.xMm = i;
    e.amplitude = 1 + (i % 7) * 0.125;
    emitters.push_back(e);
  }
  return patterntest::DatText(1.0, emitters);
}

// The emitter file "d8.dat" beside the planted name, its pattern computed
// and written as KORLOBE's loader does.
Outcome ComputeBeside(const std::string& planted, int emitters) {
  fs::create_directories(fs::path(planted).parent_path());
  const std::string input = (fs::path(planted).parent_path() / "d8.dat").string();
  EXPECT_TRUE(kor_test::WriteTestFile(input, EmitterText(emitters)));
  // Held until the next computation: the array removes its own files when
  // it goes.
  static std::unique_ptr<kor::c2DArray> array;
  array = std::make_unique<kor::c2DArray>();
  array->LoadComputeWrite(input, input + "~~tempDia");
  // A result file not written is no error of the pattern: it is told.
  if (array->HasError()) return {false, array->GetErrorText()};
  return {array->GetFileFailureText().empty(), array->GetFileFailureText()};
}

// What the program leaves at a name it writes without saying so (the cache
// only saves time).
Outcome FileWritten(const std::string& path, const char* what) {
  const bool written = fs::is_regular_file(path) && !fs::is_symlink(path);
  return {written, written ? "" : what};
}

// The export's record: one signal file, its S-matrix at sMatrix.
kor::TtoSRecord ExportRecord(const std::string& sMatrix) {
  const fs::path folder = fs::path(KOR_TEST_TMP_DIR) / "door_signals";
  fs::create_directories(folder);
  EXPECT_TRUE(
      kor_test::WriteTestFile((folder / "two.t").string(), signal_fixture::TwoPortSignalFile()));
  kor::TtoSRecord record;
  record.documentPath = (folder / "l.dop").string();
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

std::vector<door::RowDriver> KorlobeDrivers() {
  std::vector<door::RowDriver> drivers = door::ListRowDrivers(
      [] {
        return kor::KorlobeFlavour([] { return std::make_unique<kor::EmitterPatternLoader>(); });
      },
      files::kLobeListRead, "d8.dat", EmitterText(3));
  door::RowDriver emitters{&files::kEmitters, [](const std::string& path) {
                             kor::c2DArray array;
                             array.OpenInput(path);
                             return Outcome{!array.HasError(), array.GetErrorText()};
                           }};
  emitters.readable = EmitterText(3);
  drivers.push_back(emitters);
  door::RowDriver result{
      &files::kPatternResult, [](const std::string& path) { return ComputeBeside(path, 3); },
      // The array's own result goes with it.
      [](const std::string& path) {
        const Outcome out = ComputeBeside(path, 3);
        ComputeBeside((fs::path(KOR_TEST_TMP_DIR) / "door_other" / "x").string(), 3);
        return out;
      }};
  result.writesBeforeRemoving = true;
  drivers.push_back(result);
  door::RowDriver cache{&files::kPatternCache,
                        [](const std::string& path) {
                          ComputeBeside(path, kor::pattern::kLargeArrayThreshold);
                          return FileWritten(path, "no cache written");
                        },
                        // A small array's cache goes with it.
                        [](const std::string& path) {
                          const Outcome out = ComputeBeside(path, 3);
                          ComputeBeside((fs::path(KOR_TEST_TMP_DIR) / "door_other" / "x").string(),
                                        3);
                          return out;
                        }};
  cache.writesBeforeRemoving = true;
  drivers.push_back(cache);
  // The check file is removed before the cache is written, and written
  // after it.
  door::RowDriver check{&files::kPatternCacheCheck,
                        [](const std::string& path) {
                          ComputeBeside(path, kor::pattern::kLargeArrayThreshold);
                          return FileWritten(path, "no check file written");
                        },
                        [](const std::string& path) {
                          ComputeBeside(path, kor::pattern::kLargeArrayThreshold);
                          return Outcome{true, ""};
                        }};
  check.writesBeforeRemoving = true;
  drivers.push_back(check);
  drivers.push_back({&files::kDeviation, [](const std::string& path) {
                       const fs::path folder = fs::path(KOR_TEST_TMP_DIR) / "door_source";
                       fs::create_directories(folder);
                       const std::string input = (folder / "source.dat").string();
                       EXPECT_TRUE(kor_test::WriteTestFile(input, EmitterText(3)));
                       kor::c2DArray array;
                       array.OpenInput(input);
                       array.WriteEmitterFile(path);
                       return Outcome{!array.HasError(), array.GetErrorText()};
                     }});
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
  drivers.push_back({&files::kLobeProfile, [](const std::string& path) {
                       platform::ProfileSettingsStore store(path);
                       const bool stored = store.WriteString("Door", "Value", "WRITTEN");
                       return Outcome{stored, store.notKept()};
                     }});
  return drivers;
}

TEST(KorlobeFiles, EveryKindOfFileAtEveryNameIsMetByTheNamesRule) {
  platform::ui::test_support::EnsureOffscreenTestApplication();
  door::DriveProgramRows({"KORLOBE"}, KorlobeDrivers(), KOR_TEST_TMP_DIR);
}

}  // namespace
