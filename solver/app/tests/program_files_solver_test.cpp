// The solvers' rows of the programs' table met by the solvers' own calls:
// every kind of file planted at each name the solvers read, write or
// remove (see platform/tests/planted_nodes.h).

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/fields/dat_file_writer.h"
#include "foundation/fields/field_distribution_file.h"
#include "foundation/preprocessor/preprocessor.h"
#include "foundation/smatrix/smatrix_file_writer.h"
#include "foundation/task/indan.h"
#include "platform/profile_settings_store.h"
#include "platform/program_files.h"
#include "platform/tests/planted_nodes.h"
#include "platform/tests/test_file_writing.h"
#include "solver/app/task_file_copy.h"
#include "solver/app/time_report/time_report_file.h"
#include "solver/core/results/eps_file.h"
#include "solver/core/results/field_file_writer.h"
#include "solver/core/results/open_file_table.h"
#include "solver/core/results/retry_clock.h"
#include "solver/core/results/signal_file_writer.h"
#include "solver/core/results/topology_file_writer.h"

namespace {

namespace fs = std::filesystem;
namespace door = kor_test::door;
namespace files = platform::files;
using door::Outcome;

// The folder of the files a call needs beside the planted name.
fs::path Beside() {
  // Every call returns the same folder. create_directories leaves an existing folder as it is, so
  // calls after the first only give back the path.
  const fs::path folder = fs::path(KOR_TEST_TMP_DIR) / "door_beside";
  fs::create_directories(folder);
  return folder;
}

// A successful outcome always carries an empty text. A failed one carries why, or "failed" when
// why is empty, so a failure never reads blank: Said(false, "") gives {false, "failed"}.
Outcome Said(bool done, const std::string& why) {
  return {done, done ? std::string() : (why.empty() ? std::string("failed") : why)};
}

Outcome Failed(const kor::CKorLibError& error) {
  return Said(!error.IsError(), error.GetText());
}

// A run's signal file at path, its frames at the names given; closed again.
Outcome CreateSignal(const std::string& signal, const std::string& field,
                     const std::string& topology) {
  // The address of owner is handed to both calls, so CloseOutputFile closes the file this call
  // opened. The outcome is taken from error only after the close.
  kor::CKorLibError error;
  const int owner = 0;
  kor::core::CreateSignalFile(signal, field, topology, 1e9, &owner, error,
                              kor::core::SystemRetryClock());
  kor::core::CloseOutputFile(signal, &owner);
  return Failed(error);
}

// The task's own folder is passed as the base of the preprocessing. The kTaskInput driver relies
// on this: its including file names the planted file by its bare file name.
Outcome ReadTask(const std::string& task) {
  std::string text;
  kor::CKorLibError error;
  const bool read =
      kor::PreprocessTaskText(task, fs::path(task).parent_path().string(), text, error);
  return Said(read, error.GetText());
}

// The solvers' write of the preprocessed task (the task model's, with the
// temporary folder where path is): the copy is a file of its own beside
// path, its user's only, holding the text; with remove, the model's Reset
// removes it again.
Outcome WriteTaskCopy(const std::string& task, const std::string& path, bool remove) {
  // The model writes its preprocessed copy into the folder named by TMPDIR. Pointing TMPDIR at the
  // planted path's folder puts the copy beside that path. saved holds a copy of the old value
  // because setenv may overwrite the string that getenv returned.
  const std::string folder = fs::path(path).parent_path().string();
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  setenv("TMPDIR", folder.c_str(), 1);
  kor::CKorVXH_Indan model;
  model.SetTaskFile(task);
  // The environment is restored, or TMPDIR is unset again if it was absent, before any check runs.
  // An early return below therefore cannot leave TMPDIR changed for the rest of the process.
  if (before)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  if (model.HasError()) return Said(false, model.GetErrorText());
  const fs::path copy = model.GetTemporaryFileName();
  // The copy must be a new name in the same folder that starts with the "wg.tpl~$Prepr$~" prefix
  // (rfind at 0 is a prefix test). It must be a regular file and not a link (symlink_status), have
  // mode 0600, and hold wg.tpl's text with K replaced and CR LF turned into LF.
  EXPECT_EQ(copy.parent_path().string(), folder);
  EXPECT_NE(copy.string(), path);
  EXPECT_EQ(copy.filename().string().rfind("wg.tpl~$Prepr$~", 0), 0u) << copy;
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy))) << copy;
  EXPECT_EQ(fs::status(copy).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(door::Contents(copy), "k = 7\n");
  // Without remove the copy stays, so its name stays taken.
  if (!remove) return Said(true, "");
  model.Reset();
  // symlink_status makes even a dangling link at the copy's name count as "the copy stayed".
  return Said(!fs::exists(fs::symlink_status(copy)), "the copy stayed");
}

Outcome WriteProfile(const std::string& path) {
  // One key is written into the section "Door". On failure, the store's notKept() text is the
  // reason.
  platform::ProfileSettingsStore store(path);
  const bool stored = store.WriteString("Door", "Value", "WRITTEN");
  return Said(stored, store.notKept());
}

// Builds one driver per program-file row; each callable receives the planted path. A second
// callable meets the same name through another call: the removing WriteTaskCopy, a CreateSignal
// that uses the planted name as frame or topology, or the S-matrix lock's removal.
std::vector<door::RowDriver> SolverDrivers() {
  const std::string beside = Beside().string();
  const std::string task = beside + "/task.tpl";
  // A one-line task that the kTaskCopy driver copies to the planted name.
  EXPECT_TRUE(kor_test::WriteTestFile(task, "; a task\r\n"));
  std::vector<door::RowDriver> drivers;
  drivers.push_back({&files::kTask, ReadTask});
  // The planted file is reached only as an #include of including.tpl beside it. It is therefore
  // read as included input, not as the task.
  drivers.push_back({&files::kTaskInput, [](const std::string& path) {
                       const fs::path name(path);
                       const std::string including =
                           (name.parent_path() / "including.tpl").string();
                       EXPECT_TRUE(kor_test::WriteTestFile(
                           including, "#include " + name.filename().string() + "\r\n"));
                       return ReadTask(including);
                     }});
  // The task's copy is the model's own: mkstemp makes a name beside the
  // planted one, which is never opened.
  const std::string wg = beside + "/wg.tpl";
  // wg.tpl defines K and uses it. WriteTaskCopy expects the copy to read "k = 7\n".
  EXPECT_TRUE(kor_test::WriteTestFile(wg, "#define K@7\r\nk = K\r\n"));
  door::RowDriver taskCopy{&files::kPreprocessedTask,
                           [wg](const std::string& path) { return WriteTaskCopy(wg, path, false); },
                           [wg](const std::string& path) { return WriteTaskCopy(wg, path, true); }};
  // Set because the first callable returns without Reset, leaving its copy's name occupied.
  taskCopy.leavesAnOccupiedName = true;
  drivers.push_back(taskCopy);
  // The frame and topology names lie in the beside folder, so only the signal file sits at the
  // planted name.
  drivers.push_back({&files::kSignal, [beside](const std::string& path) {
                       return CreateSignal(path, beside + "/f.ex", beside + "/f.tt");
                     }});
  const double values[4] = {1, 2, 3, 4};
  drivers.push_back({&files::kFieldFrame,
                     [values](const std::string& path) {
                       std::string failure;
                       const auto result = kor::core::WriteFieldFile(path, "#frame\r\n", values, 1,
                                                                     2, 2, "%lg", {}, &failure);
                       // Only kWritten counts as success. Any other FieldFrameResult is a failure,
                       // with the text WriteFieldFile left in failure.
                       return Said(result == kor::core::FieldFrameResult::kWritten, failure);
                     },
                     [beside](const std::string& path) {
                       return CreateSignal(beside + "/s.t", path, beside + "/f.tt");
                     }});
  drivers.push_back({&files::kTopology,
                     [](const std::string& path) {
                       std::string failure;
                       kor::core::TopologyGridHeader grid;
                       grid.nX = 2;
                       grid.nY = 2;
                       // A 2 by 2 grid whose callback sets both values of every point to 1.
                       const bool written = kor::core::WriteTopologyFile(
                           path, "", grid, 1, [](int, int, double* out) { out[0] = out[1] = 1; },
                           "%lg", kor::core::SystemRetryClock(), &failure);
                       return Said(written, failure);
                     },
                     [beside](const std::string& path) {
                       return CreateSignal(beside + "/s.t", beside + "/f.ex", path);
                     }});
  door::RowDriver sMatrix{&files::kSMatrix,
                          [](const std::string& path) {
                            // errno is cleared so that a failure's strerror text comes from this
                            // write and not from an earlier call.
                            errno = 0;
                            const bool written = kor::WriteSMatrixFileImage(path, "S-matrix") == 0;
                            return Said(written, std::strerror(errno));
                          },
                          // The lock's empty file goes; nothing else.
                          [](const std::string& path) {
                            kor::SMatrixFileLock lock;
                            lock.Acquire(path);
                            lock.RemoveIfCreatedAndEmpty();
                            lock.Release();
                            // Success is reported whatever the lock did; none of the three calls'
                            // results is examined.
                            return Outcome{true, ""};
                          }};
  // Set because the removing callable deletes only a lock file it created itself and found empty.
  sMatrix.removesOnlyItsOwn = true;
  drivers.push_back(sMatrix);
  drivers.push_back({&files::kPermittivityMap, [](const std::string& path) {
                       kor::core::EpsWriteRequest request;
                       request.path = path;
                       request.keyword = "RECT_STAT ";
                       request.blockNumber = 1;
                       request.delta = 1;
                       // A 2 by 2 area with step 1 and permittivity 1 everywhere.
                       request.xMax = request.yMax = 2;
                       request.evaluate = [](double, double) { return 1.0; };
                       kor::CKorLibError error;
                       kor::core::WriteEpsFile(request, error);
                       return Failed(error);
                     }});
  drivers.push_back({&files::kFieldDistribution, [](const std::string& path) {
                       kor::FieldFileHeader header;
                       header.nX = 2;
                       header.nY = 2;
                       kor::CKorLibError error;
                       return Said(kor::CreateZeroDistributionFile(path, header, error),
                                   error.GetText());
                     }});
  drivers.push_back(
      {&files::kEmitterOutput, [](const std::string& path) {
         constexpr double kDelta = 1.0 / 128;
         kor::DirectionalPatternWriter writer;
         kor::CKorLibError error;
         // The contour's corners are whole multiples of kDelta. The && skips Commit when Begin
         // fails, so error then holds Begin's text.
         const bool written =
             writer.Begin(path, 1e9, kDelta,
                          kor::PatternContour{10 * kDelta, 11 * kDelta, 20 * kDelta, 21 * kDelta},
                          error) &&
             writer.Commit(error);
         return Said(written, error.GetText());
       }});
  for (const bool hMode : {false, true}) {
    // The report's name is the task's with the kernel's mark.
    drivers.push_back(
        {hMode ? &files::kTimeReportH : &files::kTimeReportX, [hMode](const std::string& path) {
           kor::core::CalcTimeLog log;
           log.timerFrequency = 1000;
           log.kernelName = hMode ? "Solvixar_H (kor_vxh)" : "Solvixar_X (kor_vxx)";
           // The report's name comes from projectPath, which is wg.tpl in the planted name's
           // folder.
           log.projectPath = (fs::path(path).parent_path() / "wg.tpl").string();
           std::string failure;
           const std::string name =
               kor::app::WriteTimeReportFile(log, kor::app::ReportInputs{}, &failure);
           // An empty name means a failure. Any non-empty name other than the planted path means
           // the report went somewhere else.
           EXPECT_TRUE(name.empty() || name == path);
           return Said(!name.empty(), failure);
         }});
  }
  drivers.push_back({&files::kTimeExport, [](const std::string& path) {
                       std::string failure;
                       return Said(
                           kor::app::WriteTextFile(path, files::kTimeExport, "times\r\n", &failure),
                           failure);
                     }});
  drivers.push_back({&files::kTaskCopy, [task](const std::string& path) {
                       // CopyTaskFile returns only a bool, so a failure always reads "not copied".
                       return Said(kor::app::CopyTaskFile(task, path), "not copied");
                     }});
  // The two solver profiles and the window profile share one writer.
  for (const platform::ProgramFile* profile :
       {&files::kSolverProfileX, &files::kSolverProfileH, &files::kWindowProfile})
    drivers.push_back({profile, WriteProfile});
  return drivers;
}

TEST(SolverFiles, EveryKindOfFileAtEveryNameIsMetByTheNamesRule) {
  door::DriveProgramRows({"kor_vxx, kor_vxh", "kor_vxx", "kor_vxh", "kor_vxx, kor_vxh, KORLOBE"},
                         SolverDrivers(), KOR_TEST_TMP_DIR);
}

}  // namespace
