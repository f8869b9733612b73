/*
 * Exercises the frame flag, which reads as missing, new or shown: it is read by path or by open
 * descriptor, set to shown through a descriptor and back to new by path. The tests check these
 * transitions, the report of whether a mark changed the flag, and that marking follows the
 * descriptor's file, not the name.
 */
#include "platform/frame_flag.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Removes any leftover from an earlier run so the test starts without the file.
std::string Scratch(const char* name) {
  std::string path = std::string(KOR_TEST_TMP_DIR) + "/" + name;
  std::remove(path.c_str());
  return path;
}

void Create(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("frame", f);
  std::fclose(f);
}

TEST(FrameFlag, ShownAndNew) {
  const std::string path = Scratch("frame_flag.ex");
  // With no file at the path the answer is kMissing, distinct from kNew.
  EXPECT_EQ(platform::ReadFrameFlag(path), platform::FrameFlag::kMissing);
  Create(path);
  EXPECT_EQ(platform::ReadFrameFlag(path), platform::FrameFlag::kNew);
  int fd = open(path.c_str(), O_RDONLY);
  ASSERT_TRUE(platform::MarkFrameShown(fd));
  EXPECT_EQ(platform::ReadFrameFlag(fd), platform::FrameFlag::kShown);
  EXPECT_EQ(platform::ReadFrameFlag(path), platform::FrameFlag::kShown);
  ASSERT_TRUE(platform::MarkFrameNew(path));
  EXPECT_EQ(platform::ReadFrameFlag(path), platform::FrameFlag::kNew);
  close(fd);
  std::remove(path.c_str());
}

// The caller learns whether it set the flag, so it clears only its own.
TEST(FrameFlag, MarkingTellsWhetherTheFlagWasSetNow) {
  const std::string path = Scratch("frame_flag_set_now.ex");
  Create(path);
  int fd = open(path.c_str(), O_RDONLY);
  bool setNow = false;
  ASSERT_TRUE(platform::MarkFrameShown(fd, &setNow));
  EXPECT_TRUE(setNow);
  // A second mark on a flag already shown still succeeds but reports that it set nothing.
  ASSERT_TRUE(platform::MarkFrameShown(fd, &setNow));
  EXPECT_FALSE(setNow);
  close(fd);
  std::remove(path.c_str());
}

// The viewer marks the frame it read; a newer frame renamed in meanwhile
// stays new.
TEST(FrameFlag, MarkingAnOldDescriptorLeavesANewerFrameNew) {
  const std::string path = Scratch("frame_flag_rename.ex");
  const std::string next = Scratch("frame_flag_rename.tmp");
  Create(path);
  int fd = open(path.c_str(), O_RDONLY);
  Create(next);
  // The rename puts a new file at path while fd still refers to the replaced one, so marking
  // through fd cannot reach the new file.
  ASSERT_EQ(std::rename(next.c_str(), path.c_str()), 0);
  ASSERT_TRUE(platform::MarkFrameShown(fd));
  EXPECT_EQ(platform::ReadFrameFlag(path), platform::FrameFlag::kNew);
  close(fd);
  std::remove(path.c_str());
}

}  // namespace
