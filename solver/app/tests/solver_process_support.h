#pragma once
// The solver program run as a process: arguments, folder, environment, a
// stop signal on a console text; no display.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace kor::app::testing {

namespace fs = std::filesystem;

struct ProcessResult {
  int exitCode = -1;
  std::string output;
};

// Runs program (kor_vxx unless named) with args in folder; when stopAfter
// is non-empty, sends SIGTERM once that text has appeared on standard
// output.
inline ProcessResult RunSolver(const std::vector<std::string>& args, const fs::path& folder,
                               const std::string& stopAfter = "",
                               const std::vector<std::string>& extraEnv = {},
                               const char* program = KOR_VXX_PATH) {
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // No display: the program must run headless. The extra values replace
  // inherited ones of the same name.
  auto replaced = [&](const std::string& v) {
    for (const std::string& extra : extraEnv)
      if (v.rfind(extra.substr(0, extra.find('=') + 1), 0) == 0) return true;
    return false;
  };
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 || replaced(v)) continue;
    envText.push_back(v);
  }
  envText.insert(envText.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> env;
  for (auto& v : envText) env.push_back(v.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, program, &actions, nullptr, argv.data(), env.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  ProcessResult result;
  bool signalled = false;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
    result.output.append(buffer, static_cast<size_t>(n));
    if (!stopAfter.empty() && !signalled && result.output.find(stopAfter) != std::string::npos) {
      usleep(200 * 1000);  // let the time loop get going
      kill(pid, SIGTERM);
      signalled = true;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A process test with a fresh folder of its own under the scratch folder.
class ProcessFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(KOR_TEST_TMP_DIR) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  fs::path folder_;
};

}  // namespace kor::app::testing
