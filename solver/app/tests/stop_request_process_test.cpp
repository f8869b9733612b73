// How a batch run takes the signals that ask it to end, run as a process:
// under `timeout` and a job script, from several senders, from the
// terminal, and with a console that nobody reads.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/stop_requests.h"
#include "platform/tests/process_status.h"
#include "platform/tests/test_file_writing.h"
#include "platform/tests/wait_until.h"
#include "platform/text_lines.h"
#include "solver/app/tests/solver_process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using kor::app::testing::StandsInAWrite;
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

// A pseudo-terminal: the test holds its terminal side (the keyboard and
// the screen), a program gets the other as its controlling terminal.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    terminal_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal_ < 0 || grantpt(terminal_) != 0 || unlockpt(terminal_) != 0) return;
    side_ = open(ptsname(terminal_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~PseudoTerminal() {
    CloseSide();
    CloseTerminal();
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool IsOpen() const { return terminal_ >= 0 && side_ >= 0; }
  int terminal() const { return terminal_; }
  int side() const { return side_; }
  // Once the program has it.
  void CloseSide() {
    if (side_ >= 0) close(side_);
    side_ = -1;
  }
  // The terminal goes away, as a closed terminal window's does.
  void CloseTerminal() {
    if (terminal_ >= 0) close(terminal_);
    terminal_ = -1;
  }

 private:
  int terminal_ = -1;
  int side_ = -1;
};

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

  // The console lines and files of a run that ended the ordinary way after
  // a stop: its STOPPED line, one RESULT line, its time report.
  void ExpectOrdinaryEnd(const Program& p, const std::string& text) {
    EXPECT_NE(text.find("STOPPED at step 1 of 1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(kUnanswered), std::string::npos) << text;
    EXPECT_EQ(Count(text, "RESULT "), 1u) << text;
    EXPECT_NE(text.find("RESULT 3: STOPPED - calculation is not finished"), std::string::npos)
        << text;
    std::string report;
    ASSERT_TRUE(platform::ReadWholeFile((folder_ / p.report).string(), report)) << text;
    EXPECT_NE(report.find(" STEP 1  (stopped by user)"), std::string::npos) << report;
  }

  // Starts `command(program, run's arguments)` for each program and round,
  // calls stop(pid of the process started) once the time loop runs, and
  // expects the run's ordinary end every time, exit code 3 (the process
  // started passes it on).
  void ExpectEveryStopOrdinary(
      const std::function<std::vector<std::string>(const std::vector<std::string>& run)>& command,
      const std::function<void(pid_t)>& stop, int rounds) {
    for (const Program& p : kPrograms) {
      for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(std::string(p.path) + " round " + std::to_string(round));
        const fs::path signalFile = folder_ / (std::string(p.task) + ".t");
        fs::remove(signalFile);
        fs::remove(folder_ / p.report);
        OutputReader output;
        StartedProcess started(command({p.path, "/Ar", "/Time", std::string(p.task) + ".tpl"}),
                               folder_, output.writeEnd());
        output.Start();
        ASSERT_TRUE(output.WaitFor("Step 1 of 1: start")) << output.Text();
        // The time loop runs: the signal file grows.
        ASSERT_TRUE(kor::test::WaitUntil([&] { return FileSize(signalFile) > 1000; }));
        stop(started.pid());
        EXPECT_EQ(started.WaitForEnd(), 3);
        ExpectOrdinaryEnd(p, output.All());
      }
    }
  }
};

// `timeout` relays the TERM it gets to the run and then to its process
// group: two signals from one process at the same moment. They are one
// request, and the run ends the ordinary way every time.
TEST_F(StopRequestProcess, ThePairOfSignalsOfTimeoutEndsTheRunTheOrdinaryWay) {
  ExpectEveryStopOrdinary(
      [](const std::vector<std::string>& run) {
        std::vector<std::string> command = {kTimeout, "3600"};
        command.insert(command.end(), run.begin(), run.end());
        return command;
      },
      [](pid_t timeout) { ASSERT_EQ(kill(timeout, SIGTERM), 0); }, 5);
}

// A job script that passes the TERM it gets on to its run, stopped
// through its process group (a service manager, a scheduler cancelling the
// job, `timeout` around the script): the run gets TERM from the stopper
// and, a few milliseconds later, from the script. One request: the run ends
// the ordinary way every time, and the script passes its exit code on.
TEST_F(StopRequestProcess, AWrapperPassingOnTheStopOfItsGroupEndsTheRunTheOrdinaryWay) {
  // The first wait ends when the trap runs; the second has the run's end.
  static constexpr const char* kJobScript =
      "trap 'kill -TERM \"$child\" 2>/dev/null' TERM\n"
      "\"$@\" &\n"
      "child=$!\n"
      "wait \"$child\"\n"
      "wait \"$child\"\n";
  ExpectEveryStopOrdinary(
      [](const std::vector<std::string>& run) {
        // setsid: the script leads a process group (and session) of its own.
        std::vector<std::string> command = {kSetsid, "/bin/bash", "-c", kJobScript, "job"};
        command.insert(command.end(), run.begin(), run.end());
        return command;
      },
      [](pid_t script) {
        ASSERT_EQ(getpgid(script), script);
        ASSERT_EQ(kill(-script, SIGTERM), 0);
      },
      5);
}

// A run whose signal file is a FIFO that the test opened and never reads:
// the step stands still in its write and cannot answer a stop. What ends it
// shows which signals were taken as a second request: one ends the process
// at once; without one the run is ended only once it has not moved on for
// the stall limit, with a line that says so. Signals within a moment of the
// first are one request whoever sends them (the test, another process, the
// terminal); only one after the moment is a second.
TEST_F(StopRequestProcess, OnlyASecondRequestEndsAStandingRunAtOnce) {
  enum class Sender { kTest, kAnotherProcess, kTerminal };
  struct Case {
    const char* name;
    Sender first;
    Sender second;
    int secondSignal;
    bool afterTheMoment;
  } cases[] = {
      {"one sender, two at once", Sender::kTest, Sender::kTest, SIGTERM, false},
      // Another kind of signal: the kernel never merges it with the first,
      // so the second comes at once without a wait for the first's taking.
      {"another process right after", Sender::kTest, Sender::kAnotherProcess, SIGHUP, false},
      {"Ctrl+C right after a kill", Sender::kTest, Sender::kTerminal, SIGINT, false},
      {"the same sender after the moment", Sender::kTest, Sender::kTest, SIGTERM, true},
      {"another process after the moment", Sender::kTest, Sender::kAnotherProcess, SIGTERM, true},
      {"Ctrl+C twice, the second after the moment", Sender::kTerminal, Sender::kTerminal, SIGINT,
       true},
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
    std::optional<PseudoTerminal> terminal;
    std::vector<std::string> args = {KOR_VXX_PATH, "/Ar", "long_line.tpl"};
    if (c.first == Sender::kTerminal || c.second == Sender::kTerminal) {
      terminal.emplace();
      ASSERT_TRUE(terminal->IsOpen());
      args.insert(args.begin(), {kSetsid, "--ctty"});
    }
    OutputReader output;
    StartedProcess run(args, folder_, output.writeEnd(), terminal ? terminal->side() : -1);
    output.Start();
    if (terminal) terminal->CloseSide();
    ASSERT_TRUE(output.WaitFor("Step 1 of 1: start")) << output.Text();
    // The step stands in a write of its signal file.
    ASSERT_TRUE(kor::test::WaitUntil([&] { return StandsInAWrite(run.pid(), fifo); }));
    const auto send = [&](Sender sender, int signal) {
      switch (sender) {
        case Sender::kTest:
          ASSERT_EQ(kill(run.pid(), signal), 0);
          break;
        case Sender::kAnotherProcess:
          SendFromAnotherProcess(run.pid(), signal);
          break;
        case Sender::kTerminal:
          ASSERT_EQ(signal, SIGINT);
          ASSERT_TRUE(PressCtrlC(terminal->terminal()));
          break;
      }
    };
    const int firstSignal = c.first == Sender::kTerminal ? SIGINT : SIGTERM;
    send(c.first, firstSignal);
    if (c.afterTheMoment) {
      // Two of one signal that both wait to be taken are one for the
      // kernel: the second goes once the first is taken, and the gap is
      // what is tested: well past the moment after it, well inside the
      // stall limit.
      ASSERT_TRUE(run.Took(firstSignal));
      std::this_thread::sleep_for(platform::StopRequests::kMoment + std::chrono::seconds(1));
    }
    send(c.second, c.secondSignal);
    EXPECT_EQ(run.WaitForEnd(), 3);
    const std::string text = output.All();
    EXPECT_EQ(Count(text, "RESULT 3: STOPPED - calculation is not finished"), 1u) << text;
    EXPECT_EQ(Count(text, "RESULT "), 1u) << text;
    EXPECT_EQ(text.find(kUnanswered) == std::string::npos, c.afterTheMoment) << text;
    close(fifo);
  }
}

// The terminal of a run started in the foreground of an interactive shell
// is closed: the shell passes the hang-up it gets on to its job, and the
// kernel sends the job another when the shell, leading the session, ends.
// One request: the run ends the ordinary way, with its STOPPED line, one
// RESULT line and its time report.
TEST_F(StopRequestProcess, AClosedTerminalEndsItsForegroundRunTheOrdinaryWay) {
  for (const Program& p : kPrograms) {
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(std::string(p.path) + " round " + std::to_string(round));
      const fs::path signalFile = folder_ / (std::string(p.task) + ".t");
      const fs::path console = folder_ / "console.txt";
      for (const fs::path& old : {signalFile, console, folder_ / p.report}) fs::remove(old);
      PseudoTerminal terminal;
      ASSERT_TRUE(terminal.IsOpen());
      // An interactive shell with job control on the terminal, writing no
      // history.
      StartedProcess shell({kSetsid, "--ctty", "/bin/sh", "-c",
                            "HISTFILE= exec /bin/bash --norc --noprofile -i 2>&0"},
                           folder_, terminal.side(), terminal.side());
      terminal.CloseSide();
      const std::string command =
          std::string(p.path) + " /Ar /Time " + p.task + ".tpl > " + console.string() + " 2>&1\n";
      ASSERT_EQ(write(terminal.terminal(), command.data(), command.size()),
                static_cast<ssize_t>(command.size()));
      // The time loop runs: the signal file grows. The shell's prompt and
      // echo stay in the terminal, far below what it holds.
      ASSERT_TRUE(kor::test::WaitUntil([&] { return FileSize(signalFile) > 1000; }));
      terminal.CloseTerminal();
      shell.WaitForEnd();
      // The run outlives the shell: its RESULT line is its last.
      std::string text;
      ASSERT_TRUE(kor::test::WaitUntil([&] {
        return platform::ReadWholeFile(console.string(), text) &&
               text.find("RESULT ") != std::string::npos;
      })) << text;
      ExpectOrdinaryEnd(p, text);
    }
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
      ASSERT_TRUE(kor::test::WaitUntil([&] { return StandsInAWrite(run.pid(), fifo); }));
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
