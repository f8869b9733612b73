#include "platform/console.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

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

}  // namespace
