#include "platform/process_start.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
