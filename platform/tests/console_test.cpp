#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/tests/full_pipe.h"
#include "platform/tests/wait_until.h"

namespace {

TEST(Console, BaseNameWithoutExtension) {
  struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"/usr/bin/kor_vxx", "kor_vxx"},
      {"kor_vxx", "kor_vxx"},
      {"./a.out", "a"},
      {"/opt/x.d/prog", "prog"},
      {"/opt/.hidden", ".hidden"},
      {"", ""},
      {"dir/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::BaseNameWithoutExtension(c.path), c.name);
}

TEST(Console, ProgramNameFromArgvOrFromTheExecutable) {
  platform::SetProgramName("/some/where/kor_vxh");
  EXPECT_EQ(platform::ProgramName(), "kor_vxh");
  platform::SetProgramName(nullptr);
  EXPECT_EQ(platform::ProgramName(), "platform_tests");
}

TEST(Console, StandardOutputIsOpenInTests) {
  EXPECT_TRUE(platform::StandardOutputIsOpen());
}

// A batch run whose reader of standard output has gone (a closed pipe)
// must go on calculating: the write error is ignored, no signal ends it.
TEST(Console, WriteToAClosedPipeDoesNotEndTheProcess) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGPIPE, SIG_DFL);
    int fds[2];
    if (pipe(fds) != 0) _exit(3);
    close(fds[0]);
    if (dup2(fds[1], STDOUT_FILENO) < 0) _exit(4);
    platform::WriteStandardOutput("[kor_vxx] RESULT 0: OK - all steps are calculated\n");
    platform::WriteStandardOutput("second line\n");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Standard output a pipe filled to capacity that nobody reads: each line
// is dropped once the reader has taken nothing for the stall limit, and
// the process goes on instead of waiting for ever.
TEST(Console, ALineForAReaderThatTakesNothingIsDropped) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const size_t filled = kor::test::FillToCapacity(fds[1]);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (dup2(fds[1], STDOUT_FILENO) < 0) _exit(4);
    platform::WriteStandardOutput("[kor_vxx] File: a.tpl\n");
    platform::WriteStandardOutput("[kor_vxx] RESULT 3: STOPPED - calculation is not finished\n");
    _exit(0);
  }
  close(fds[1]);
  // Bounded only so that a child that waits for ever fails the test.
  int status = 0;
  if (!kor::test::WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; })) {
    ADD_FAILURE() << "the line waited on a reader that takes nothing";
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  } else {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // The pipe holds what was there: no line, and no part of one.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  std::string held;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) held.append(buffer, n);
  EXPECT_EQ(held, std::string(filled, '.'));
  close(fds[0]);
}

// Standard output and standard error alike: lines written while the
// reader stalls are dropped, and the first line after the reader takes
// bytes again is preceded by their count.
TEST(Console, StandardOutputAndErrorCountTheLinesDropped) {
  struct Case {
    const char* name;
    int descriptor;
    void (*write)(const std::string&);
  } cases[] = {
      {"standard output", STDOUT_FILENO, platform::WriteStandardOutput},
      {"standard error", STDERR_FILENO, platform::WriteStandardError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int console[2], dropped[2], go[2];
    ASSERT_EQ(pipe(console), 0);
    ASSERT_EQ(pipe(dropped), 0);
    ASSERT_EQ(pipe(go), 0);
    kor::test::FillToCapacity(console[1]);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (dup2(console[1], c.descriptor) < 0) _exit(4);
      c.write("[kor_vxx] File: a.tpl\n");
      c.write("[kor_vxx] Steps: 1\n");
      // Both are dropped; the test reads the console and says so.
      char byte = 0;
      if (write(dropped[1], "d", 1) != 1 || read(go[0], &byte, 1) != 1) _exit(5);
      c.write("[kor_vxx] RESULT 3: STOPPED - calculation is not finished\n");
      _exit(0);
    }
    close(console[1]);
    char byte = 0;
    // Bounded only so that a child that waits for ever fails the test.
    if (!kor::test::WaitUntil([&] {
          pollfd ready{dropped[0], POLLIN, 0};
          return poll(&ready, 1, 0) > 0;
        })) {
      ADD_FAILURE() << "the lines waited on a reader that takes nothing";
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      for (int fd : {console[0], dropped[0], dropped[1], go[0], go[1]}) close(fd);
      continue;
    }
    const std::string filling = kor::test::DrainNow(console[0]);
    EXPECT_EQ(filling.find_first_not_of('.'), std::string::npos) << filling;
    ASSERT_EQ(read(dropped[0], &byte, 1), 1);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string rest;
    char buffer[4096];
    for (ssize_t n; (n = read(console[0], buffer, sizeof buffer)) > 0;) rest.append(buffer, n);
    EXPECT_EQ(rest,
              "(2 console lines were dropped while the console was not read)\n"
              "[kor_vxx] RESULT 3: STOPPED - calculation is not finished\n");
    for (int fd : {console[0], dropped[0], dropped[1], go[0], go[1]}) close(fd);
  }
}

}  // namespace
