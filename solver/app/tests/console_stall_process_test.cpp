// A batch run whose standard output stalls (a `| tee` on a hung file
// system, a stopped pager) and is read again: the lines dropped meanwhile
// are counted in one line before the next line that gets through.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "solver/app/tests/solver_process.h"

namespace {

namespace fs = std::filesystem;
using kor::app::testing::ProcessFolderTest;
using kor::app::testing::ProcessResult;
using kor::app::testing::RunSolver;
using kor::app::testing::SolverRun;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

off_t FileSize(const fs::path& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

using ConsoleStallProcess = ProcessFolderTest;

// The run's first lines find no room and are dropped; once it calculates,
// the test reads its standard output again and stops it. Its STOPPED line
// is preceded by the count of the lines that a run read throughout writes
// before it, and the rest are those lines.
TEST_F(ConsoleStallProcess, TheLinesDroppedAreCountedBeforeTheNextLine) {
  fs::copy_file(fs::path(KOR_TEST_DATA_DIR) / "long_line.tpl", folder_ / "long_line.tpl");
  const fs::path signalFile = folder_ / "long_line.t";

  SolverRun readThroughout;
  readThroughout.args = {"/Ar", "long_line.tpl"};
  readThroughout.stopAfter = "Step 1 of 1: start";
  const ProcessResult reference = RunSolver(readThroughout, folder_);
  ASSERT_EQ(reference.exitCode, 3) << reference.output;
  const std::vector<std::string> expected = Lines(reference.output);
  size_t missing = 0;
  while (missing < expected.size() &&
         expected[missing].find("] STOPPED at step") == std::string::npos)
    ++missing;
  ASSERT_LT(missing, expected.size()) << reference.output;
  ASSERT_GT(missing, 0u) << reference.output;

  fs::remove(signalFile);
  SolverRun stalled;
  stalled.args = readThroughout.args;
  // The step calculates: the lines before it were written, into no room.
  stalled.outputStalledUntil = [&] { return FileSize(signalFile) > 1000; };
  const ProcessResult run = RunSolver(stalled, folder_);
  EXPECT_EQ(run.exitCode, 3) << run.output;
  std::vector<std::string> got = Lines(run.output);
  ASSERT_FALSE(got.empty()) << run.output;
  EXPECT_EQ(got.front(), missing == 1
                             ? "(1 console line was dropped while the console was not read)"
                             : "(" + std::to_string(missing) +
                                   " console lines were dropped while the console was not read)")
      << run.output;
  got.erase(got.begin());
  EXPECT_EQ(got, std::vector<std::string>(expected.begin() + static_cast<std::ptrdiff_t>(missing),
                                          expected.end()))
      << run.output;
}

}  // namespace
