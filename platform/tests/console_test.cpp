#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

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
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  const std::string block(4096, '.');
  size_t filled = 0;
  for (ssize_t n; (n = write(fds[1], block.data(), block.size())) > 0;) filled += n;
  fcntl(fds[1], F_SETFL, 0);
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

}  // namespace
