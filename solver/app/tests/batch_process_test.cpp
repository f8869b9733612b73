// The solver program run as a process in batch mode, without a display.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/smatrix/smatrix_file_reader.h"
#include "platform/atomic_file.h"
#include "platform/opencl_devices.h"
#include "platform/opencl_loader.h"
#include "platform/tests/test_file_writing.h"
#include "platform/tests/wait_until.h"
#include "platform/text_lines.h"
#include "solver/app/tests/solver_process.h"

using namespace kor;

namespace {

namespace fs = std::filesystem;
using kor::app::testing::ProcessResult;
using kor::app::testing::RunSolver;
using kor::app::testing::SolverRun;

class BatchProcess : public kor::app::testing::ProcessFolderTest {
 protected:
  void CopyData(const char* name) {
    fs::copy_file(fs::path(KOR_TEST_DATA_DIR) / name, folder_ / fs::path(name).filename());
  }
};

TEST_F(BatchProcess, StartErrorsExitWithOne) {
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;
  };
  const std::string result1 = "[kor_vxx] RESULT 1: ERROR in .tpl file - calculation is not done\n";
  // A folder exists but is no task file: refused like a missing file.
  fs::create_directory(folder_ / "a_folder");
  for (const Case& c :
       {Case{{"/Ar"}, "[kor_vxx] ERROR: no .tpl file in the command line\n"},
        Case{{"-ar", "missing.tpl"},
             "[kor_vxx] ERROR: can't open file missing.tpl: No such file or directory\n"},
        Case{{"/Ar", "a_folder"}, "[kor_vxx] ERROR: can't open file a_folder: Is a directory\n"}}) {
    ProcessResult r = RunSolver(c.args, folder_);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, c.firstLine + result1);
  }
}

// "--" ends the switches: a task whose name begins with '-' or reads as a
// switch or a toolkit option is run when it is given after it, by both
// solvers; a switch before it still counts.
TEST_F(BatchProcess, ATaskNamedLikeASwitchIsGivenAfterTwoDashes) {
  const fs::path hTask = (fs::path(KOR_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / "examples" /
                          "h_mode" / "h_magnetic_line.tpl")
                             .lexically_normal();
  struct Case {
    const char* program;
    fs::path source;
    const char* name;
    std::vector<std::string> args;
    const char* smatrix;
  } cases[] = {
      {KOR_VXX_PATH,
       fs::path(KOR_TEST_DATA_DIR) / "matched_line.tpl",
       "-t.tpl",
       {"/Ar", "--", "-t.tpl"},
       "matched_line.s"},
      {KOR_VXX_PATH,
       fs::path(KOR_TEST_DATA_DIR) / "matched_line.tpl",
       "-display",
       {"--", "-display", "/Ar"},
       nullptr},
      {KOR_VXX_PATH,
       fs::path(KOR_TEST_DATA_DIR) / "matched_line.tpl",
       "-display",
       {"/Ar", "--", "-display"},
       "matched_line.s"},
      {KOR_VXH_PATH, hTask, "-t.tpl", {"-ar", "--", "-t.tpl"}, "h_magnetic_line.s"},
      {KOR_VXH_PATH, hTask, "-Ar", {"/Ar", "--", "-Ar"}, "h_magnetic_line.s"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.program) + " " + ::testing::PrintToString(c.args);
    SCOPED_TRACE(what);
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
    fs::copy_file(c.source, folder_ / c.name);
    const ProcessResult r = RunSolver(c.args, folder_, "", {}, c.program);
    if (!c.smatrix) {
      // "/Ar" after "--" is a file: no batch switch, and no display for a
      // window.
      EXPECT_EQ(r.exitCode, 1) << r.output;
      EXPECT_EQ(r.output, "") << r.output;
      continue;
    }
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("] File: " + std::string(c.name) + "\n"), std::string::npos)
        << r.output;
    EXPECT_TRUE(fs::exists(folder_ / c.smatrix)) << r.output;
  }
}

TEST_F(BatchProcess, CleanTaskWritesResultsAndExitsWithZero) {
  CopyData("matched_line.tpl");
  ProcessResult r = RunSolver({"/Ar", "matched_line.tpl"}, folder_);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output,
            "[kor_vxx] File: matched_line.tpl\n[kor_vxx] Steps: 1\n[kor_vxx] Step 1 of 1: start\n"
            "[kor_vxx] Step 1 of 1: done\n[kor_vxx] RESULT 0: OK - all steps are calculated\n");
  for (const char* ext : {".t", ".ex", ".tt", ".s"})
    EXPECT_TRUE(fs::exists(folder_ / (std::string("matched_line") + ext))) << ext;
  SMatrixFileContents contents;
  ASSERT_EQ(contents.Read((folder_ / "matched_line.s").string()), 0);
  EXPECT_EQ(contents.recordCount(), 1);
  EXPECT_DOUBLE_EQ(contents.frequency(0), 1e10);
}

// Users discard results with links to a null device: the run ends as a
// clean one and the device stays a device (ours, made in the test folder).
TEST_F(BatchProcess, ResultsLinkedToANullDeviceEndWithZeroAndTheDeviceStays) {
  if (geteuid() != 0) GTEST_SKIP() << "mknod needs root";
  CopyData("matched_line.tpl");
  ASSERT_EQ(mknod((folder_ / "devs").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(chmod((folder_ / "devs").c_str(), 0666), 0);
  for (const char* ext : {".s", ".ex", ".tt"})
    fs::create_symlink("devs", folder_ / (std::string("matched_line") + ext));
  ProcessResult r = RunSolver({"/Ar", "matched_line.tpl"}, folder_);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("RESULT 0: OK - all steps are calculated"), std::string::npos)
      << r.output;
  struct stat st {};
  ASSERT_EQ(lstat((folder_ / "devs").c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(st.st_rdev, makedev(1, 3));
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  // Every link stays: the start of a run removes an old frame or topology
  // only where it is a file, and the new ones go into the device.
  for (const char* ext : {".s", ".ex", ".tt"})
    EXPECT_TRUE(fs::is_symlink(folder_ / (std::string("matched_line") + ext))) << ext;
  EXPECT_TRUE(fs::exists(folder_ / "matched_line.t"));
}

// The settings the window program saved hold the formats and melodies; the
// batch run reads them. The step sound is on, with minute-long notes, but no
// sound device opens: the melodies play nothing and the run ends normally.
TEST_F(BatchProcess, StoredFormatsAndSoundWithoutADevice) {
  fs::copy_file(fs::path(KOR_TEST_DATA_DIR) / "../../../../examples/straight_line.tpl",
                folder_ / "straight_line.tpl");
  const fs::path config = folder_ / "xdg";
  fs::create_directories(config / "KOR Zedud");
  ASSERT_TRUE(kor_test::WriteTestFile(
      (config / "KOR Zedud" / "Solvixar_X.ini").string(),
      "[Solvix_H%20Config]\nOutputFormatnT=%5d\nSoundEffectsFlag=1 60000 60000 "
      "0 1 2 3 4 5 6 7 8 9 10 11 11 10 9 8 7 6 5 4 3 2 1 0\n"));
  ASSERT_TRUE(kor_test::WriteTestFile((folder_ / "alsa.conf").string(),
                                      "pcm.!default { type hw card 97 }\n"));
  ProcessResult r = RunSolver({"/Ar", "straight_line.tpl"}, folder_, "",
                              {"XDG_CONFIG_HOME=" + config.string(),
                               "ALSA_CONFIG_PATH=" + (folder_ / "alsa.conf").string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::string signal;
  ASSERT_TRUE(platform::ReadWholeFile((folder_ / "straight_line.t").string(), signal));
  // The time-step number in five places.
  EXPECT_NE(signal.find("\n    1 "), std::string::npos);
  EXPECT_EQ(signal.find("\n        1 "), std::string::npos);
}

TEST_F(BatchProcess, HModeProgramCalculatesItsTask) {
  CopyData("h_mode/h_cavity.tpl");
  ProcessResult r = RunSolver({"/Ar", "h_cavity.tpl"}, folder_, "", {}, KOR_VXH_PATH);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output,
            "[kor_vxh] File: h_cavity.tpl\n[kor_vxh] Steps: 1\n[kor_vxh] Step 1 of 1: start\n"
            "[kor_vxh] Step 1 of 1: done\n[kor_vxh] RESULT 0: OK - all steps are calculated\n");
  for (const char* ext : {".t", ".ex", ".tt", ".AMP", ".FAZ", ".DAT"})
    EXPECT_TRUE(fs::exists(folder_ / (std::string("h_cavity") + ext))) << ext;
}

// The pattern file is written at the window's end, mid-run; the automatic
// export writes it again after the last field frame.
TEST_F(BatchProcess, HModeExportsThePatternAfterTheStepWhenKorAutoDnBeginsWithOne) {
  CopyData("h_mode/h_cavity.tpl");
  struct Case {
    const char* value;  // null: unset
    bool exports;
  } cases[] = {{"1", true}, {"10", true}, {"1x", true}, {nullptr, false},
               {"", false}, {"0", false}, {" 1", false}};
  for (const Case& c : cases) {
    const std::string label = c.value ? c.value : "(unset)";
    std::vector<std::string> env;
    if (c.value) env.push_back(std::string("KOR_AUTO_DN=") + c.value);
    ProcessResult r = RunSolver({"/Ar", "h_cavity.tpl"}, folder_, "", env, KOR_VXH_PATH);
    EXPECT_EQ(r.exitCode, 0) << label << r.output;
    const auto pattern = fs::last_write_time(folder_ / "h_cavity.DAT");
    const auto lastFrame = fs::last_write_time(folder_ / "h_cavity.ex");
    EXPECT_EQ(pattern >= lastFrame, c.exports) << label;
  }
}

TEST_F(BatchProcess, TaskFileErrorExitsWithOneAndItsText) {
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(std::string(KOR_TEST_DATA_DIR) + "/matched_line.tpl", text));
  text.replace(text.find("DELTA 0.5;"), 10, "DELTA 0.5");  // the separator is missing
  FILE* f = std::fopen((folder_ / "broken.tpl").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  ProcessResult r = RunSolver({"/Ar", "broken.tpl"}, folder_);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("[kor_vxx] ERROR in .tpl (step 1 of 1): "), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("DELTA 0.5"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(folder_ / "matched_line.t"));
}

TEST_F(BatchProcess, SignalStopsTheRunWithThreeAndKeepsTheSignalFile) {
  CopyData("long_line.tpl");
  ProcessResult r = RunSolver({"/Ar", "long_line.tpl"}, folder_, "Step 1 of 1: start");
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_NE(r.output.find("[kor_vxx] STOPPED at step 1 of 1\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("RESULT 3: STOPPED - calculation is not finished"), std::string::npos);
  std::string signal;
  ASSERT_TRUE(platform::ReadWholeFile((folder_ / "long_line.t").string(), signal));
  EXPECT_EQ(signal.rfind("#KOR_GraphicsOutputSignalFile", 0), 0u);
  EXPECT_GT(signal.size(), 1000u);
  EXPECT_FALSE(fs::exists(folder_ / "long_line.s"));  // a stopped step has no S-matrix column
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Every way a batch run is told to end gives one RESULT line of a stop and
// exit code 3: a closed terminal (SIGHUP) as SIGTERM, a signal right at the
// start (before the run's handling is set up), and a second signal while
// the first one's stop is under way (the run and the end of the process
// both printed a RESULT line), within a moment of the first from the same
// sender or from another process: one request.
TEST_F(BatchProcess, EveryTerminationSignalEndsWithOneResultLineAndThree) {
  CopyData("long_line.tpl");
  struct Case {
    const char* name;
    int signal;
    const char* after;
    int delayMs;
    int count;
    int gapMs;
    bool secondFromAnotherProcess;
  } cases[] = {
      {"hang-up", SIGHUP, "Step 1 of 1: start", 200, 1, 0, false},
      {"interrupt", SIGINT, "Step 1 of 1: start", 200, 1, 0, false},
      {"at the start", SIGTERM, "File: ", 0, 1, 0, false},
      {"hang-up at the start", SIGHUP, "File: ", 0, 1, 0, false},
      {"two 0.1 s apart", SIGTERM, "Step 1 of 1: start", 200, 2, 100, false},
      {"two 0.02 s apart", SIGTERM, "Step 1 of 1: start", 200, 2, 20, false},
      {"two at the start", SIGTERM, "File: ", 0, 2, 100, false},
      {"two 0.1 s apart, two senders", SIGTERM, "Step 1 of 1: start", 200, 2, 100, true},
      {"two 0.02 s apart, two senders", SIGTERM, "Step 1 of 1: start", 200, 2, 20, true},
      {"two at the start, two senders", SIGTERM, "File: ", 0, 2, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SolverRun run;
    run.args = {"/Ar", "long_line.tpl"};
    run.stopAfter = c.after;
    run.stopDelayMs = c.delayMs;
    run.signalCount = c.count;
    run.signalGapMs = c.gapMs;
    run.signalNumber = c.signal;
    run.laterFromAnotherProcess = c.secondFromAnotherProcess;
    ProcessResult r = RunSolver(run, folder_);
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_EQ(Count(r.output, "RESULT "), 1u) << r.output;
    EXPECT_NE(r.output.find("RESULT 3: STOPPED - calculation is not finished"), std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(folder_ / "long_line.s"));
  }
}

// A run started with a termination signal ignored (under nohup, after
// `trap '' HUP; exec`, as a script's background job with SIGINT) keeps it
// ignored: the signal sent while the run goes changes nothing and the run
// ends with its RESULT 0 line and its S-matrix; the signals not ignored
// still stop it. Both programs, /Ar and /Arb.
TEST_F(BatchProcess, ASignalIgnoredAtTheStartStaysIgnored) {
  // Long enough that the signal comes while the step runs.
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(std::string(KOR_TEST_DATA_DIR) + "/matched_line.tpl", text));
  text.replace(text.find("TIME 0; 2;"), 10, "TIME 0; 10;");
  ASSERT_TRUE(kor_test::WriteTestFile((folder_ / "matched_line.tpl").string(), text));
  ASSERT_TRUE(platform::ReadWholeFile(
      std::string(KOR_TEST_DATA_DIR) + "/../../../../examples/h_mode/h_magnetic_line.tpl", text));
  text.replace(text.find("TIME 0; 1;"), 10, "TIME 0; 100;");
  ASSERT_TRUE(kor_test::WriteTestFile((folder_ / "h_magnetic_line.tpl").string(), text));
  const std::vector<std::string> nohup = {"/usr/bin/nohup"};
  const std::vector<std::string> trapHup = {"/bin/sh", "-c", "trap '' HUP; exec \"$0\" \"$@\""};
  // A shell without job control starts a background job with SIGINT ignored.
  const std::vector<std::string> backgroundJob = {"/bin/sh", "-c", "\"$0\" \"$@\" & wait $!"};
  struct Case {
    const char* name;
    const char* batchSwitch;
    std::vector<std::string> wrapper;
    bool toChild;
    int signal;
    int later;  // sent right after the first (0: none): a signal still taken
  } cases[] = {
      {"nohup, HUP", "/Ar", nohup, false, SIGHUP, 0},
      {"nohup, HUP", "/Arb", nohup, false, SIGHUP, 0},
      {"trap '' HUP; exec, HUP", "/Ar", trapHup, false, SIGHUP, 0},
      {"background job, INT", "/Ar", backgroundJob, true, SIGINT, 0},
      {"nohup, HUP then TERM", "/Ar", nohup, false, SIGHUP, SIGTERM},
      {"background job, INT then HUP", "/Arb", backgroundJob, true, SIGINT, SIGHUP},
  };
  for (const auto& [program, task, name] :
       {std::tuple{KOR_VXX_PATH, "matched_line.tpl", "matched_line"},
        std::tuple{KOR_VXH_PATH, "h_magnetic_line.tpl", "h_magnetic_line"}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program) + " " + c.batchSwitch + " " + c.name);
      fs::remove(folder_ / (std::string(name) + ".s"));
      SolverRun run;
      run.program = program;
      run.args = {c.batchSwitch, task};
      run.wrapper = c.wrapper;
      run.signalWrapperChild = c.toChild;
      run.stopAfter = "Step 1 of 1: start";
      run.stopDelayMs = 100;
      run.signalNumber = c.signal;
      run.signalCount = c.later ? 2 : 1;
      run.laterSignalNumber = c.later;
      run.signalGapMs = 0;  // different kinds: both are taken however close
      run.timeoutSeconds = 600;
      const ProcessResult r = RunSolver(run, folder_);
      ASSERT_FALSE(r.timedOut) << r.output;
      // The run was still going when the signal came.
      EXPECT_EQ(r.outputWhenSignalled.find("RESULT"), std::string::npos)
          << "the task ended before the signal; make it longer\n"
          << r.output;
      EXPECT_EQ(Count(r.output, "RESULT "), 1u) << r.output;
      if (c.later) {
        EXPECT_EQ(r.exitCode, 3) << r.output;
        EXPECT_NE(r.output.find("STOPPED at step 1 of 1\n"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("RESULT 3: STOPPED - calculation is not finished"),
                  std::string::npos)
            << r.output;
      } else {
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("RESULT 0: OK - all steps are calculated"), std::string::npos)
            << r.output;
        EXPECT_TRUE(fs::exists(folder_ / (std::string(name) + ".s"))) << r.output;
      }
    }
  }
}

// A second request while the run stops ends the process at once: the
// preprocessed copy of the task in the temporary folder (the whole task)
// goes with it as on an ordinary end. While the run goes, only its user
// may read the copy. The run cannot answer the first request (its signal
// file is a FIFO nobody reads), so what ends it is the second.
TEST_F(BatchProcess, AForcedEndLeavesNoCopyOfTheTask) {
  CopyData("long_line.tpl");
  const fs::path temporary = folder_ / "tmp";
  const fs::path signalFile = folder_ / "long_line.t";
  // The second, from another process, comes a moment after the first: a
  // second request (platform/stop_requests.h), well inside the stall limit.
  struct Case {
    const char* name;
    int first;
    int second;
  } cases[] = {{"TERM then HUP", SIGTERM, SIGHUP}, {"INT twice", SIGINT, SIGINT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(temporary);
    fs::create_directories(temporary);
    fs::remove(signalFile);
    ASSERT_EQ(mkfifo(signalFile.c_str(), 0600), 0);
    const int fifo = open(signalFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fifo, 0);
    fcntl(fifo, F_SETPIPE_SZ, 4096);
    std::vector<std::string> copies;
    SolverRun run;
    run.args = {"/Ar", "long_line.tpl"};
    run.stopAfter = "Step 1 of 1: start";
    run.stopDelayMs = 0;
    run.signalCount = 2;
    run.signalGapMs = 2000;
    run.signalNumber = c.first;
    run.laterSignalNumber = c.second;
    run.laterFromAnotherProcess = true;
    run.extraEnv = {"TMPDIR=" + temporary.string()};
    run.beforeSignals = [&](pid_t pid) {
      EXPECT_TRUE(
          kor::test::WaitUntil([&] { return kor::app::testing::StandsInAWrite(pid, fifo); }));
      for (const auto& entry : fs::directory_iterator(temporary)) {
        const std::string name = entry.path().filename().string();
        const fs::perms mode = entry.status().permissions();
        copies.push_back(name);
        EXPECT_NE(name.find("long_line.tpl~$Prepr$~"), std::string::npos) << name;
        EXPECT_EQ(mode, fs::perms::owner_read | fs::perms::owner_write)
            << name << std::oct << " mode " << static_cast<unsigned>(mode);
      }
    };
    ProcessResult r = RunSolver(run, folder_);
    close(fifo);
    EXPECT_EQ(r.exitCode, 3) << r.output;
    // Neither the run's own end nor the stall watch's.
    EXPECT_EQ(r.output.find("STOPPED at step"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("did not answer the stop"), std::string::npos) << r.output;
    EXPECT_EQ(copies.size(), 1u) << "the copy while the run goes";
    std::string left;
    for (const auto& entry : fs::directory_iterator(temporary))
      left += entry.path().filename().string() + " ";
    EXPECT_EQ(left, "");
  }
}

// Every clean example runs to RESULT 0, and its lossless structure keeps
// the energy of the driven port's column: |S11|^2 + |S21|^2 = 1.
TEST_F(BatchProcess, ExamplesRunAndKeepTheEnergy) {
  const fs::path examples =
      (fs::path(KOR_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / "examples").lexically_normal();
  for (const char* name : {"straight_line", "waveguide_two_ports", "shorted_stub"}) {
    const std::string task = std::string(name) + ".tpl";
    fs::copy_file(examples / task, folder_ / task, fs::copy_options::overwrite_existing);
    ProcessResult r = RunSolver({"/Ar", task}, folder_);
    EXPECT_EQ(r.exitCode, 0) << name << "\n" << r.output;
    SMatrixFileContents contents;
    ASSERT_EQ(contents.Read((folder_ / (std::string(name) + ".s")).string()), 0) << name;
    const int d = contents.head(0).dimension;
    ASSERT_GE(d, 2);
    const std::complex<double>* m = contents.matrix(0);
    const double s11 = std::abs(m[0]), s21 = std::abs(m[d]);
    EXPECT_NEAR(s11 * s11 + s21 * s21, 1.0, 0.03) << name << ": |S11| " << s11 << " |S21| " << s21;
  }
}

// A double-precision OpenCL device of any type (PoCL's processor device
// in tests).
bool HasOpenClDevice() {
  // Kept loaded for the life of the test program: the leak checker of the
  // asan build names the OpenCL runtime's own allocations by its library,
  // which an unloaded library no longer has.
  static platform::OpenClApi* api = new platform::OpenClApi;
  if (!api->IsLoaded() && !api->Load()) return false;
  return !platform::DoublePrecisionDevices(platform::EnumerateClDevices(*api, CL_DEVICE_TYPE_ALL))
              .empty();
}

TEST_F(BatchProcess, CardRunWritesTheSameFilesAsTheProcessor) {
  if (!HasOpenClDevice()) GTEST_SKIP() << "no OpenCL device with double precision";
  CopyData("matched_line.tpl");
  ProcessResult cpu = RunSolver({"/Ar", "/CPU", "matched_line.tpl"}, folder_);
  ASSERT_EQ(cpu.exitCode, 0) << cpu.output;
  std::string cpuFiles[3];
  const char* exts[3] = {".t", ".ex", ".s"};
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(platform::ReadWholeFile(
        (folder_ / (std::string("matched_line") + exts[i])).string(), cpuFiles[i]));
  fs::remove(folder_ / "matched_line.s");  // the card run writes its own column
  ProcessResult card = RunSolver({"/Ar", "/GPU", "matched_line.tpl"}, folder_, "",
                                 {"KOR_GPU_MIN_NODES=1", "KOR_OPENCL_DEVICE_TYPE=all",
                                  std::string("POCL_CACHE_DIR=") + KOR_TEST_TMP_DIR + "/pocl_cache",
                                  // The OpenCL runtime keeps its allocations until the process
                                  // ends, and its threads cannot take the sanitizer's
                                  // alternate signal stack down.
                                  "ASAN_OPTIONS=detect_leaks=0:use_sigaltstack=0"});
  ASSERT_EQ(card.exitCode, 0) << card.output;
  for (int i = 0; i < 3; ++i) {
    std::string cardFile;
    ASSERT_TRUE(platform::ReadWholeFile(
        (folder_ / (std::string("matched_line") + exts[i])).string(), cardFile));
    EXPECT_TRUE(cardFile == cpuFiles[i]) << exts[i] << " differs between card and processor";
  }
}

}  // namespace

// "/Time": the report beside the task, one section per step, with the time
// the loop took and the speed it reached; kor_vxh names its own.
TEST_F(BatchProcess, TimeSwitchWritesTheReportBesideTheTask) {
  fs::copy_file(fs::path(KOR_TEST_DATA_DIR) / "../../../../examples/straight_line.tpl",
                folder_ / "straight_line.tpl");
  CopyData("h_mode/h_cavity.tpl");
  struct Case {
    const char* program;
    const char* task;
    const char* report;
  };
  for (const Case& c :
       {Case{KOR_VXX_PATH, "straight_line.tpl", "straight_line.timing_X_linux64.txt"},
        Case{KOR_VXH_PATH, "h_cavity.tpl", "h_cavity.timing_H_linux64.txt"}}) {
    ProcessResult r = RunSolver({"/Ar", "/Time", c.task}, folder_, "", {}, c.program);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::string report;
    ASSERT_TRUE(platform::ReadWholeFile((folder_ / c.report).string(), report)) << c.report;
    EXPECT_EQ(report.rfind("==========", 0), 0u);
    EXPECT_NE(report.find("\r\n STEP 1  (finished), started "), std::string::npos);
    EXPECT_EQ(report.find(" STEP 2 "), std::string::npos);
    EXPECT_NE(report.find("Project (.tpl)     : " + std::string(c.task) + "\r\n"),
              std::string::npos);
    EXPECT_NE(report.find("\r\n Speed: "), std::string::npos);
    // The loop's line shows seconds above zero.
    const size_t loop = report.find("   Time loop, total (wall)");
    ASSERT_NE(loop, std::string::npos);
    const double seconds = std::atof(report.substr(loop + 70, 15).c_str());
    EXPECT_GT(seconds, 0) << report.substr(loop, 90);
    EXPECT_NE(report.find(" TOTAL CALCULATION TIME (wall, from Run to the end)       : "),
              std::string::npos);
  }
  // Without the switch no report.
  fs::remove(folder_ / "straight_line.timing_X_linux64.txt");
  EXPECT_EQ(RunSolver({"/Ar", "straight_line.tpl"}, folder_).exitCode, 0);
  EXPECT_FALSE(fs::exists(folder_ / "straight_line.timing_X_linux64.txt"));
}

// The report's time steps are those the signal file holds, one line each: a
// whole run says "N of N done" with N the .t's time-step lines (the loop
// ends with a whole turn: four steps in kor_vxx, two in kor_vxh, so N may
// pass the step's count of time steps), never more done than in total.
TEST_F(BatchProcess, TimeReportCountsTheTimeStepsOfTheSignalFile) {
  fs::copy_file(fs::path(KOR_TEST_DATA_DIR) / "../../../../examples/straight_line.tpl",
                folder_ / "straight_line.tpl");
  CopyData("h_mode/h_cavity.tpl");
  struct Case {
    const char* program;
    const char* task;
    const char* signal;
    const char* report;
  };
  for (const Case& c :
       {Case{KOR_VXX_PATH, "straight_line.tpl", "straight_line.t",
             "straight_line.timing_X_linux64.txt"},
        Case{KOR_VXH_PATH, "h_cavity.tpl", "h_cavity.t", "h_cavity.timing_H_linux64.txt"}}) {
    SCOPED_TRACE(c.task);
    ProcessResult r = RunSolver({"/Ar", "/Time", c.task}, folder_, "", {}, c.program);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string signal, report;
    ASSERT_TRUE(platform::ReadWholeFile((folder_ / c.signal).string(), signal));
    ASSERT_TRUE(platform::ReadWholeFile((folder_ / c.report).string(), report));
    // A time-step line begins with a blank; the head's lines never do.
    int lines = 0;
    std::istringstream in(signal);
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] == ' ') ++lines;
    ASSERT_GT(lines, 100);
    const size_t found = report.find(" Time steps: ");
    ASSERT_NE(found, std::string::npos);
    int done = -1, total = -1;
    ASSERT_EQ(std::sscanf(report.c_str() + found, " Time steps: %d of %d done", &done, &total), 2);
    EXPECT_EQ(done, lines);
    EXPECT_EQ(total, lines);
  }
}

namespace {

// Busy loops on every processor, four each, for the life of the object.
class BusyMachine {
 public:
  BusyMachine() {
    const long count = 4 * std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char loop[] = "while :; do :; done";
    char* argv[] = {shell, dashC, loop, nullptr};
    for (long i = 0; i < count; ++i) {
      pid_t pid = 0;
      if (posix_spawn(&pid, shell, nullptr, nullptr, argv, environ) == 0) loops_.push_back(pid);
    }
  }
  ~BusyMachine() {
    for (pid_t pid : loops_) kill(pid, SIGKILL);
    for (pid_t pid : loops_) waitpid(pid, nullptr, 0);
  }
  BusyMachine(const BusyMachine&) = delete;
  BusyMachine& operator=(const BusyMachine&) = delete;

 private:
  std::vector<pid_t> loops_;
};

}  // namespace

// One TERM to a /Time run on a machine busy on every processor ends it the
// ordinary way however slowly the run winds down: its STOPPED line, its
// RESULT 3 line, the signal file and the time report of the stopped step.
TEST_F(BatchProcess, OneSignalOnABusyMachineEndsTheRunTheOrdinaryWay) {
  CopyData("long_line.tpl");
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(
      std::string(KOR_TEST_DATA_DIR) + "/../../../../examples/h_mode/h_magnetic_line.tpl", text));
  text.replace(text.find("TIME 0; 1;"), 10, "TIME 0; 3000;");
  ASSERT_TRUE(kor_test::WriteTestFile((folder_ / "h_magnetic_line.tpl").string(), text));
  const BusyMachine busy;
  struct Case {
    const char* program;
    const char* name;
    const char* report;
  };
  for (int round = 0; round < 4; ++round) {
    for (const Case& c :
         {Case{KOR_VXX_PATH, "long_line", "long_line.timing_X_linux64.txt"},
          Case{KOR_VXH_PATH, "h_magnetic_line", "h_magnetic_line.timing_H_linux64.txt"}}) {
      SCOPED_TRACE(std::string(c.program) + " round " + std::to_string(round));
      fs::remove(folder_ / c.report);
      fs::remove(folder_ / (std::string(c.name) + ".t"));
      SolverRun run;
      run.program = c.program;
      run.args = {"/Ar", "/Time", std::string(c.name) + ".tpl"};
      run.stopAfter = "Step 1 of 1: start";
      run.stopDelayMs = 300 + 200 * round;
      run.timeoutSeconds = 600;
      const ProcessResult r = RunSolver(run, folder_);
      ASSERT_FALSE(r.timedOut) << r.output;
      EXPECT_EQ(r.outputWhenSignalled.find("RESULT"), std::string::npos) << r.output;
      EXPECT_EQ(r.exitCode, 3) << r.output;
      EXPECT_NE(r.output.find("STOPPED at step 1 of 1\n"), std::string::npos) << r.output;
      EXPECT_EQ(Count(r.output, "RESULT "), 1u) << r.output;
      EXPECT_NE(r.output.find("RESULT 3: STOPPED - calculation is not finished"), std::string::npos)
          << r.output;
      EXPECT_TRUE(fs::exists(folder_ / (std::string(c.name) + ".t")));
      std::string report;
      ASSERT_TRUE(platform::ReadWholeFile((folder_ / c.report).string(), report)) << r.output;
      EXPECT_NE(report.find(" STEP 1  (stopped by user)"), std::string::npos) << report;
    }
  }
}
