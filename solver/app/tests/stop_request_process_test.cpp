// How a batch run takes the signals that ask it to end, run as a process:
// under `timeout`, from several senders, from the terminal, and with a
// console that nobody reads.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/tests/process_status.h"
#include "platform/tests/test_file_writing.h"
#include "platform/tests/wait_until.h"
#include "platform/text_lines.h"
#include "solver/app/tests/solver_process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kTimeout = "/usr/bin/timeout";
constexpr const char* kSetsid = "/usr/bin/setsid";
constexpr const char* kUnanswered = "did not answer the stop";

// A solver started as a process without a display; its standard output
// goes where the test says.
class StartedProcess {
 public:
  // stdoutFd, stdinFd: descriptors of the test given to the process as 1
  // and 0 (-1: the test's own).
  StartedProcess(const std::vector<std::string>& args, const fs::path& folder, int stdoutFd,
                 int stdinFd = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> argText = args;
    std::vector<char*> argv;
    for (std::string& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
      envText.push_back(v);
    }
    std::vector<char*> env;
    for (std::string& v : envText) env.push_back(v.data());
    env.push_back(nullptr);
    // Default dispositions and an empty mask, whatever the test program has.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t every, none;
    sigfillset(&every);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &every);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), env.data()), 0);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~StartedProcess() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  StartedProcess(const StartedProcess&) = delete;
  StartedProcess& operator=(const StartedProcess&) = delete;

  pid_t pid() const { return pid_; }

  // Waits for the end (bounded only to fail a test that hangs); the exit
  // code, -1 when it did not end or ended by a signal.
  int WaitForEnd(std::chrono::seconds bound = std::chrono::seconds(120)) {
    int status = 0;
    ended_ = kor::test::WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, bound,
                                  std::chrono::milliseconds(10));
    if (!ended_) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The signal has been taken by the process (no longer pending).
  bool Took(int signal) const {
    return kor::test::WaitUntil([&] { return !kor::test::StatusMaskHas(pid_, "ShdPnd", signal); });
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

// Everything a process writes into a pipe, read on a thread of its own.
class OutputReader {
 public:
  OutputReader() { EXPECT_EQ(pipe2(fds_, O_CLOEXEC), 0); }
  ~OutputReader() {
    if (fds_[1] >= 0) close(fds_[1]);
    if (thread_.joinable()) thread_.join();
    close(fds_[0]);
  }
  OutputReader(const OutputReader&) = delete;
  OutputReader& operator=(const OutputReader&) = delete;

  int writeEnd() const { return fds_[1]; }
  // Once the process has it: reading starts, and ends with the process.
  void Start() {
    close(fds_[1]);
    fds_[1] = -1;
    thread_ = std::thread([this] {
      char buffer[4096];
      for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) {
        std::lock_guard<std::mutex> lock(mutex_);
        text_.append(buffer, static_cast<size_t>(n));
      }
    });
  }
  std::string Text() {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
  }
  bool WaitFor(const std::string& what) {
    return kor::test::WaitUntil([&] { return Text().find(what) != std::string::npos; });
  }
  std::string All() {
    if (thread_.joinable()) thread_.join();
    return Text();
  }

 private:
  int fds_[2] = {-1, -1};
  std::thread thread_;
  std::mutex mutex_;
  std::string text_;
};

// The signal sent by a process of the test's own, a child of it.
void SendFromAnotherProcess(pid_t to, int signal) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(kill(to, signal) == 0 ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Some thread of pid waits in a write (its system call, as /proc shows a
// thread that sleeps in one).
bool WaitsInAWrite(pid_t pid) {
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : fs::directory_iterator(tasks, error)) {
    std::string call;
    if (!platform::ReadWholeFile((task.path() / "syscall").string(), call)) continue;
    if (call.rfind(std::to_string(SYS_write) + " ", 0) == 0) return true;
  }
  return false;
}

// Presses Ctrl+C on the terminal whose other side is terminal and waits
// for the echo, which the terminal gives once it has sent the signal.
bool PressCtrlC(int terminal) {
  if (write(terminal, "\x03", 1) != 1) return false;
  std::string echoed;
  return kor::test::WaitUntil([&] {
    pollfd ready{terminal, POLLIN, 0};
    char buffer[64];
    ssize_t n = 0;
    if (poll(&ready, 1, 0) > 0 && (n = read(terminal, buffer, sizeof buffer)) > 0)
      echoed.append(buffer, static_cast<size_t>(n));
    return echoed.find("^C") != std::string::npos;
  });
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

off_t FileSize(const fs::path& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

class StopRequestProcess : public kor::app::testing::ProcessFolderTest {
 protected:
  void SetUp() override {
    ProcessFolderTest::SetUp();
    fs::copy_file(fs::path(KOR_TEST_DATA_DIR) / "long_line.tpl", folder_ / "long_line.tpl");
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(
        std::string(KOR_TEST_DATA_DIR) + "/../../../../examples/h_mode/h_magnetic_line.tpl", text));
    text.replace(text.find("TIME 0; 1;"), 10, "TIME 0; 3000;");
    ASSERT_TRUE(kor_test::WriteTestFile((folder_ / "h_magnetic_line.tpl").string(), text));
  }

  struct Program {
    const char* path;
    const char* task;  // without ".tpl"
    const char* report;
  };
  static constexpr Program kPrograms[] = {
      {KOR_VXX_PATH, "long_line", "long_line.timing_X_linux64.txt"},
      {KOR_VXH_PATH, "h_magnetic_line", "h_magnetic_line.timing_H_linux64.txt"}};
};

// `timeout` relays the TERM it gets to the run and then to its process
// group: two signals from one process at the same moment. They are one
// request, and the run ends the ordinary way every time: its STOPPED line,
// one RESULT line, its signal file and its time report, exit code 3.
TEST_F(StopRequestProcess, ThePairOfSignalsOfTimeoutEndsTheRunTheOrdinaryWay) {
  for (const Program& p : kPrograms) {
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(std::string(p.path) + " round " + std::to_string(round));
      const fs::path signalFile = folder_ / (std::string(p.task) + ".t");
      fs::remove(signalFile);
      fs::remove(folder_ / p.report);
      OutputReader output;
      StartedProcess timeout(
          {kTimeout, "3600", p.path, "/Ar", "/Time", std::string(p.task) + ".tpl"}, folder_,
          output.writeEnd());
      output.Start();
      ASSERT_TRUE(output.WaitFor("Step 1 of 1: start")) << output.Text();
      // The time loop runs: the signal file grows.
      ASSERT_TRUE(kor::test::WaitUntil([&] { return FileSize(signalFile) > 1000; }));
      ASSERT_EQ(kill(timeout.pid(), SIGTERM), 0);
      EXPECT_EQ(timeout.WaitForEnd(), 3);
      const std::string text = output.All();
      EXPECT_NE(text.find("STOPPED at step 1 of 1\n"), std::string::npos) << text;
      EXPECT_EQ(text.find(kUnanswered), std::string::npos) << text;
      EXPECT_EQ(Count(text, "RESULT "), 1u) << text;
      EXPECT_NE(text.find("RESULT 3: STOPPED - calculation is not finished"), std::string::npos)
          << text;
      std::string report;
      ASSERT_TRUE(platform::ReadWholeFile((folder_ / p.report).string(), report)) << text;
      EXPECT_NE(report.find(" STEP 1  (stopped by user)"), std::string::npos) << report;
    }
  }
}

// A run whose signal file is a FIFO that the test opened and never reads:
// the step stands still in its write and cannot answer a stop. What ends it
// shows which signals were taken as a second request: one ends the process
// at once; without one the run is ended only once it has not moved on for
// the stall limit, with a line that says so.
TEST_F(StopRequestProcess, OnlyASecondRequestEndsAStandingRunAtOnce) {
  enum class Second { kPairAtOnce, kAnotherProcess, kSameSenderLater, kCtrlCTwice };
  struct Case {
    const char* name;
    Second second;
    bool atOnce;
  } cases[] = {
      {"one sender, two at once", Second::kPairAtOnce, false},
      {"a second one from another process", Second::kAnotherProcess, true},
      {"the same sender, a moment later", Second::kSameSenderLater, true},
      {"Ctrl+C twice on the terminal", Second::kCtrlCTwice, true},
  };
  const fs::path signalFile = folder_ / "long_line.t";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(signalFile);
    ASSERT_EQ(mkfifo(signalFile.c_str(), 0600), 0);
    const int fifo = open(signalFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fifo, 0);
    // One page: the first lines of the step fill it.
    fcntl(fifo, F_SETPIPE_SZ, 4096);
    // The terminal's Ctrl+C reaches the foreground process group of the
    // terminal that controls it: the run leads a session of its own there.
    int terminal = -1, terminalSide = -1;
    std::vector<std::string> args = {KOR_VXX_PATH, "/Ar", "long_line.tpl"};
    if (c.second == Second::kCtrlCTwice) {
      terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      ASSERT_GE(terminal, 0);
      ASSERT_EQ(grantpt(terminal), 0);
      ASSERT_EQ(unlockpt(terminal), 0);
      terminalSide = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
      ASSERT_GE(terminalSide, 0);
      args.insert(args.begin(), {kSetsid, "--ctty"});
    }
    OutputReader output;
    StartedProcess run(args, folder_, output.writeEnd(), terminalSide);
    output.Start();
    if (terminalSide >= 0) close(terminalSide);
    ASSERT_TRUE(output.WaitFor("Step 1 of 1: start")) << output.Text();
    // The step stands in a write of its signal file.
    int queued = 0;
    ASSERT_TRUE(kor::test::WaitUntil([&] {
      return ioctl(fifo, FIONREAD, &queued) == 0 && queued > 0 && WaitsInAWrite(run.pid());
    }));
    switch (c.second) {
      case Second::kPairAtOnce:
        kill(run.pid(), SIGTERM);
        kill(run.pid(), SIGTERM);
        break;
      case Second::kAnotherProcess:
        kill(run.pid(), SIGTERM);
        // Two of one signal that both wait to be taken are one for the
        // kernel: a busy machine would merge them before the program saw two.
        ASSERT_TRUE(run.Took(SIGTERM));
        SendFromAnotherProcess(run.pid(), SIGTERM);
        break;
      case Second::kSameSenderLater: {
        kill(run.pid(), SIGTERM);
        ASSERT_TRUE(run.Took(SIGTERM));
        // The gap is what is tested: more than a moment after the program
        // took the first, well inside the stall limit.
        std::this_thread::sleep_for(std::chrono::milliseconds(1300));
        kill(run.pid(), SIGTERM);
        break;
      }
      case Second::kCtrlCTwice:
        ASSERT_TRUE(PressCtrlC(terminal));
        ASSERT_TRUE(run.Took(SIGINT));
        ASSERT_TRUE(PressCtrlC(terminal));
        break;
    }
    EXPECT_EQ(run.WaitForEnd(), 3);
    const std::string text = output.All();
    EXPECT_EQ(Count(text, "RESULT 3: STOPPED - calculation is not finished"), 1u) << text;
    EXPECT_EQ(Count(text, "RESULT "), 1u) << text;
    EXPECT_EQ(text.find(kUnanswered) == std::string::npos, c.atOnce) << text;
    close(fifo);
    if (terminal >= 0) close(terminal);
  }
}

// Standard output is a pipe filled to capacity that nobody reads (a
// stalled `| tee`, a stopped pager). The run goes on, dropping the lines it
// cannot write, and TERM after the start still ends it in time with its
// files and exit code 3: one signal, a second from another process, and a
// run that cannot answer (its signal file a FIFO nobody reads) ended after
// the stall limit.
TEST_F(StopRequestProcess, AConsoleNobodyReadsHoldsNoStop) {
  enum class Stop { kOne, kSecondFromAnotherProcess, kUnanswered };
  struct Case {
    const char* name;
    const Program* program;
    Stop stop;
  } cases[] = {
      {"one TERM", &kPrograms[0], Stop::kOne},
      {"one TERM", &kPrograms[1], Stop::kOne},
      {"TERM, then one from another process", &kPrograms[0], Stop::kSecondFromAnotherProcess},
      {"TERM to a run that cannot answer", &kPrograms[0], Stop::kUnanswered},
  };
  for (const Case& c : cases) {
    const Program& p = *c.program;
    SCOPED_TRACE(std::string(p.path) + " " + c.name);
    const fs::path signalFile = folder_ / (std::string(p.task) + ".t");
    fs::remove(signalFile);
    fs::remove(folder_ / p.report);
    int fifo = -1;
    if (c.stop == Stop::kUnanswered) {
      ASSERT_EQ(mkfifo(signalFile.c_str(), 0600), 0);
      fifo = open(signalFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(fifo, 0);
      fcntl(fifo, F_SETPIPE_SZ, 4096);
    }
    int console[2];
    ASSERT_EQ(pipe2(console, O_CLOEXEC), 0);
    fcntl(console[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, '.');
    while (write(console[1], block.data(), block.size()) > 0) {
    }
    fcntl(console[1], F_SETFL, 0);
    StartedProcess run({p.path, "/Ar", "/Time", std::string(p.task) + ".tpl"}, folder_, console[1]);
    close(console[1]);
    // The step runs: its signal file grows.
    if (fifo >= 0) {
      int queued = 0;
      ASSERT_TRUE(kor::test::WaitUntil([&] {
        return ioctl(fifo, FIONREAD, &queued) == 0 && queued > 0 && WaitsInAWrite(run.pid());
      }));
    } else {
      ASSERT_TRUE(kor::test::WaitUntil([&] { return FileSize(signalFile) > 1000; }));
    }
    const Clock::time_point stopped = Clock::now();
    kill(run.pid(), SIGTERM);
    if (c.stop == Stop::kSecondFromAnotherProcess) SendFromAnotherProcess(run.pid(), SIGTERM);
    EXPECT_EQ(run.WaitForEnd(), 3);
    const double seconds = std::chrono::duration<double>(Clock::now() - stopped).count();
    EXPECT_LT(seconds, 15) << "the end after TERM";
    if (c.stop == Stop::kOne) {
      EXPECT_GT(FileSize(signalFile), 1000);
      std::string report;
      ASSERT_TRUE(platform::ReadWholeFile((folder_ / p.report).string(), report));
      EXPECT_NE(report.find(" STEP 1  (stopped by user)"), std::string::npos) << report;
    }
    close(console[0]);
    if (fifo >= 0) close(fifo);
  }
}

}  // namespace
