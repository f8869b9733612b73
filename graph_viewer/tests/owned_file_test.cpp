// A result file is removed by the object that wrote it only while the name
// still holds that very file: a file written since under the same name,
// by rename or in place, belongs to its newer writer.
#include "graph_viewer/owned_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace kor {
namespace {

bool Exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class OwnedFileTest : public ::testing::Test {
 protected:
  // Tests run side by side as processes of their own: a name each.
  std::string path_ = ::testing::TempDir() + "owned_file_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                      std::to_string(getpid()) + ".dat";
  void TearDown() override {
    std::remove(path_.c_str());
    std::remove((path_ + ".new").c_str());
  }
};

TEST_F(OwnedFileTest, TheFileWeWroteGoes) {
  Write(path_, "ours");
  OwnedFile file;
  file.Claim(path_, platform::files::kPatternResult);
  ASSERT_TRUE(file.IsClaimed());
  file.RemoveIfOwned();
  EXPECT_FALSE(Exists(path_));
  EXPECT_FALSE(file.IsClaimed());
}

TEST_F(OwnedFileTest, AFileRenamedOverOursStays) {
  Write(path_, "ours");
  OwnedFile file;
  file.Claim(path_, platform::files::kPatternResult);
  Write(path_ + ".new", "newer");
  ASSERT_EQ(std::rename((path_ + ".new").c_str(), path_.c_str()), 0);
  file.RemoveIfOwned();
  EXPECT_TRUE(Exists(path_));
}

// The same inode number after a write, as a file system gives to a new
// file the number of one just freed.
TEST_F(OwnedFileTest, OurInodeWrittenAgainStays) {
  Write(path_, "ours");
  OwnedFile file;
  file.Claim(path_, platform::files::kPatternResult);
  // The change time has the file system's clock tick as its step.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Write(path_, "newer");
  file.RemoveIfOwned();
  EXPECT_TRUE(Exists(path_));
}

TEST_F(OwnedFileTest, NoFileNoClaim) {
  OwnedFile file;
  file.Claim(path_, platform::files::kPatternResult);
  EXPECT_FALSE(file.IsClaimed());
  Write(path_, "someone else's");
  file.RemoveIfOwned();
  EXPECT_TRUE(Exists(path_));
}

}  // namespace
}  // namespace kor
