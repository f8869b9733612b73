#include "platform/process_start.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "platform/termination_signal_set.h"
#include "platform/tests/process_status.h"
#include "platform/tests/wait_until.h"

namespace {

std::string Scratch(const std::string& name) {
  return std::string(KOR_TEST_TMP_DIR) + "/" + name;
}

void MakeFile(const std::string& path, mode_t mode) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << "#!/bin/sh\n";
  chmod(path.c_str(), mode);
}

// PATH set for one test and put back afterwards.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& value) {
    const char* old = std::getenv("PATH");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("PATH", value.c_str(), 1);
  }
  ~ScopedPath() {
    if (had_) {
      setenv("PATH", old_.c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(FindProgram, PathOrderSkippingRelativeEmptyAndUnusableEntries) {
  const std::string root = Scratch("find_program");
  std::filesystem::remove_all(root);
  MakeFile(root + "/first/tool", 0644);                        // not executable
  std::filesystem::create_directories(root + "/second/tool");  // a folder
  MakeFile(root + "/third/tool", 0755);
  MakeFile(root + "/fourth/tool", 0755);
  const std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(root + "/fourth");
  {
    // "." and the empty entry would find fourth/tool in the current folder.
    ScopedPath path(".::fourth:" + root + "/first:" + root + "/second:" + root + "/third:" + root +
                    "/fourth");
    EXPECT_EQ(platform::FindProgram("tool"), root + "/third/tool");
    EXPECT_EQ(platform::FindProgram("absent-tool"), "");
    EXPECT_EQ(platform::FindProgram(""), "");
    EXPECT_EQ(platform::FindProgram(root + "/fourth/tool"), root + "/fourth/tool");
    EXPECT_EQ(platform::FindProgram(root + "/first/tool"), "");
  }
  std::filesystem::current_path(cwd);
}

// The own folder comes before PATH; within PATH the first usable entry wins.
TEST(FindProgramIn, OwnFolderThenPathEntries) {
  const std::string root = Scratch("find_program_in");
  std::filesystem::remove_all(root);
  MakeFile(root + "/own/both", 0755);
  MakeFile(root + "/a/both", 0755);
  MakeFile(root + "/a/second", 0700);
  MakeFile(root + "/b/second", 0755);
  MakeFile(root + "/b/third", 0755);
  MakeFile(root + "/own/plain", 0644);  // not executable: PATH is searched
  MakeFile(root + "/b/plain", 0755);
  const std::string path = root + "/a:" + root + "/b";
  struct Case {
    const char* name;
    const char* expected;  // below root; "" for none
  } cases[] = {
      {"both", "/own/both"}, {"second", "/a/second"}, {"third", "/b/third"},
      {"plain", "/b/plain"}, {"absent", ""},          {"", ""},
  };
  for (const Case& c : cases) {
    const std::string expected = *c.expected ? root + c.expected : "";
    EXPECT_EQ(platform::FindProgramIn(c.name, root + "/own", path), expected) << c.name;
  }
  // Without an own folder PATH alone decides.
  EXPECT_EQ(platform::FindProgramIn("both", "", path), root + "/a/both");
}

bool ProcessExists(int pid) {
  return std::filesystem::exists("/proc/" + std::to_string(pid));
}

// A kept child lives until it is ended; ending reaps it, so not even a
// zombie entry is left. (The children's own children end soon by
// themselves: one left running would hold the test's output open.) A child that ignores SIGTERM is
// killed once it has used no processor time for the stall limit, one that spins after the whole
// limit.
TEST(KeptProcess, EndTerminatesAndReaps) {
  using std::chrono::milliseconds;
  struct Case {
    const char* script;
    bool ignoresTerm;
    milliseconds limit;
  } cases[] = {{"exec sleep 30", false, platform::kKeptEndLimit},
               {"trap '' TERM; while :; do sleep 1; done", true, platform::kKeptEndLimit},
               {"trap '' TERM; while :; do :; done", true, milliseconds(1000)}};
  for (const Case& c : cases) {
    platform::KeptProcess kept;
    std::string error;
    ASSERT_TRUE(platform::StartKeptProcess({"/bin/sh", "-c", c.script}, "/", kept, error)) << error;
    ASSERT_TRUE(kept.IsHeld());
    const int pid = kept.pid;
    EXPECT_TRUE(ProcessExists(pid));
    // Asked to end before its trap is set, the shell would simply go.
    if (c.ignoresTerm) {
      ASSERT_TRUE(
          kor::test::WaitUntil([&] { return kor::test::StatusMaskHas(pid, "SigIgn", SIGTERM); }));
    }
    platform::EndKeptProcess(kept, milliseconds(200), c.limit);
    EXPECT_FALSE(kept.IsHeld());
    EXPECT_FALSE(ProcessExists(pid)) << c.script;
    platform::EndKeptProcess(kept);  // nothing held: nothing happens
  }
}

// A child whose ending keeps it busy for longer than the stall limit (a
// viewer letting go of its frame on a loaded machine) ends by itself: what
// it writes last is there.
TEST(KeptProcess, AChildThatWorksThroughItsEndingIsNotKilled) {
  const std::string ended = Scratch("ended_by_itself");
  std::filesystem::remove(ended);
  platform::KeptProcess kept;
  std::string error;
  // Two seconds of the shell's own work (no other program, whose time
  // would not be the child's) before the last write.
  const std::string script =
      "trap 'kill $!; end=$((SECONDS + 2)); while [ $SECONDS -lt $end ]; do :; done; echo ended "
      "> " +
      ended + "; exit 0' TERM; sleep 30 & wait";
  ASSERT_TRUE(platform::StartKeptProcess({"/bin/bash", "-c", script}, "/", kept, error)) << error;
  // The trap is set once the shell has started its sleep.
  ASSERT_TRUE(kor::test::WaitUntil([&] { return kor::test::FirstChildOf(kept.pid) != 0; }));
  platform::EndKeptProcess(kept, std::chrono::milliseconds(300));
  std::ifstream in(ended);
  std::string line;
  EXPECT_TRUE(std::getline(in, line) && line == "ended") << "the child was killed";
}

// A program started while the caller holds the termination signals blocked
// (the solvers do from the start of main) gets them unblocked: the signal
// mask of the started program (its own /proc status, copied by cp) holds
// none of them.
TEST(KeptProcess, AProgramStartedByABlockingCallerGetsTheSignals) {
  const std::string status = Scratch("child_status");
  std::filesystem::remove(status);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &platform::TerminationSignalSet(), &previous);
  platform::KeptProcess kept;
  std::string error;
  const bool started =
      platform::StartKeptProcess({"/bin/cp", "/proc/self/status", status}, "/", kept, error);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ASSERT_TRUE(started) << error;
  // The copy is whole once it holds the lines after the mask.
  std::string copied;
  for (int i = 0; i < 5000 && copied.find("SigCgt:") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::ifstream in(status);
    copied.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  platform::EndKeptProcess(kept);
  std::istringstream in(copied);
  std::string line;
  unsigned long long blocked = ~0ull;
  while (std::getline(in, line))
    if (line.rfind("SigBlk:", 0) == 0) blocked = std::stoull(line.substr(7), nullptr, 16);
  ASSERT_NE(blocked, ~0ull) << "no SigBlk line";
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    EXPECT_EQ(blocked & (1ull << (signal - 1)), 0u) << signal;
}

TEST(KeptProcess, ReleasedChildIsReapedWhenItEnds) {
  platform::KeptProcess kept;
  std::string error;
  ASSERT_TRUE(platform::StartKeptProcess({"/bin/true"}, "", kept, error)) << error;
  const int pid = kept.pid;
  platform::ReleaseKeptProcess(kept);
  EXPECT_FALSE(kept.IsHeld());
  for (int i = 0; i < 5000 && ProcessExists(pid); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(ProcessExists(pid));
}

TEST(StartDetachedProcess, MissingProgramOrFolderFails) {
  std::string error;
  EXPECT_FALSE(platform::StartDetachedProcess({Scratch("no-such-program")}, "", error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(platform::StartDetachedProcess({"/bin/true"}, Scratch("no/such/folder"), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(platform::StartDetachedProcess({}, "", error));
  EXPECT_TRUE(platform::StartDetachedProcess({"/bin/true"}, "/", error)) << error;
}
}  // namespace
