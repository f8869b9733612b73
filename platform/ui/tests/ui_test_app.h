#pragma once
// The offscreen application of the frame tests: a 1920 x 1080 screen and a
// decimal-comma locale in the environment, so that the numeric-locale reset
// is really exercised.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "platform/tests/test_file_writing.h"
#include "platform/ui/test_support/offscreen_test_app.h"

inline std::string TestScratch() {
  return KOR_TEST_TMP_DIR;
}

inline void EnsureTestApplication() {
  if (QApplication::instance()) return;
  const std::string screens = TestScratch() + "/offscreen_screens.json";
  // Test processes that run at once share the file: each writes a copy of
  // its own and renames it in, so none reads a half-written one.
  const std::string mine = screens + "." + std::to_string(getpid());
  kor_test::WriteTestFile(
      mine,
      "{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": 1920, "
      "\"height\": 1080, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n");
  std::rename(mine.c_str(), screens.c_str());
  const std::string runtime = TestScratch() + "/xdg_runtime";
  mkdir(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  platform::ui::test_support::EnsureOffscreenTestApplication("offscreen:configfile=" + screens);
}

// A window program's test with a folder of its own below the scratch
// folder, "<prefix>_<test name>": "config" is the settings folder and
// "files" the current folder while the test runs (an untitled document is
// made there).
class ProgramFolderTest : public ::testing::Test {
 protected:
  explicit ProgramFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}
  void SetUp() override {
    EnsureTestApplication();
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = TestScratch() + "/" + prefix_ + "_" + test;
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ + "/files");
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_ + "/files");
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  std::string File(const std::string& name) const { return folder_ + "/files/" + name; }
  // A file of the suite's settings folder.
  std::string ConfigFile(const std::string& name) const {
    return folder_ + "/config/KOR Zedud/" + name;
  }

  std::string folder_;

 private:
  std::string prefix_;
  std::filesystem::path previous_;
};
