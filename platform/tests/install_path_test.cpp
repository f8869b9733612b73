/*
 * Checks where the install path is looked up and which value wins. The fixture makes two system
 * config folders and a user one under a root of its own and points XDG_CONFIG_DIRS and
 * XDG_CONFIG_HOME at them. The tests expect the system files in listed order, then the user's
 * file, and the first non-empty value among them, a value over kMaxInstallPathLength skipped.
 */
#include "platform/install_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "platform/tests/test_file_writing.h"

namespace {

namespace fs = std::filesystem;

class InstallPath : public ::testing::Test {
 protected:
  void SetUp() override {
    // ctest runs every test as its own process, side by side: each test
    // gets its own folder tree.
    root_ = std::string(KOR_TEST_TMP_DIR) + "/install_path_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root_);
    for (const char* dir : {"/sys1/KOR Zedud", "/sys2/KOR Zedud", "/home/KOR Zedud"})
      fs::create_directories(root_ + dir);
    // The middle entry is not absolute, and the expected list of files leaves it out.
    setenv("XDG_CONFIG_DIRS", (root_ + "/sys1:relative:" + root_ + "/sys2").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/home").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_DIRS");
    unsetenv("XDG_CONFIG_HOME");
  }
  // Overwrites the ini file in one of the three folders, so a later call replaces what an earlier
  // one wrote.
  void Write(const char* dir, const std::string& text) {
    ASSERT_TRUE(kor_test::WriteTestFile(root_ + dir + "/KOR Zedud/KOR Zedud.ini", text));
  }
  std::string root_;
};

TEST_F(InstallPath, FilesAreTheSystemOnesInOrderThenTheUsers) {
  const std::vector<std::string> expected = {root_ + "/sys1/KOR Zedud/KOR Zedud.ini",
                                             root_ + "/sys2/KOR Zedud/KOR Zedud.ini",
                                             root_ + "/home/KOR Zedud/KOR Zedud.ini"};
  EXPECT_EQ(platform::InstallPathFiles(), expected);
}

TEST_F(InstallPath, TheFirstNonEmptyValueDecides) {
  EXPECT_EQ(platform::ReadInstallPath(), "");
  Write("/home", "[General]\nInstallPath=/home/user/zedud\n");
  EXPECT_EQ(platform::ReadInstallPath(), "/home/user/zedud");
  Write("/sys2", "InstallPath=/opt/zedud\n");  // before any section
  EXPECT_EQ(platform::ReadInstallPath(), "/opt/zedud");
  Write("/sys1", "[General]\nInstallPath=\n");  // empty: the next file is asked
  EXPECT_EQ(platform::ReadInstallPath(), "/opt/zedud");
  Write("/sys1", "[General]\nInstallPath=/usr/local/zedud\n");
  EXPECT_EQ(platform::ReadInstallPath(), "/usr/local/zedud");
}

TEST_F(InstallPath, AnOverlongValueIsNotTaken) {
  // A '/' plus kMaxInstallPathLength characters is one over the limit, so this value is passed
  // over for the user's.
  Write("/sys1",
        "[General]\nInstallPath=/" + std::string(platform::kMaxInstallPathLength, 'x') + "\n");
  Write("/home", "[General]\nInstallPath=/home/user/zedud\n");
  EXPECT_EQ(platform::ReadInstallPath(), "/home/user/zedud");
  // One character shorter, the value is exactly kMaxInstallPathLength long and the first file wins
  // again.
  Write("/sys1",
        "[General]\nInstallPath=/" + std::string(platform::kMaxInstallPathLength - 1, 'x') + "\n");
  EXPECT_EQ(platform::ReadInstallPath().size(), platform::kMaxInstallPathLength);
}

}  // namespace
