/*
 * Checks that GetFileWriteTime gives a file's modification time in nanoseconds since the epoch,
 * and 0 for a missing file or an empty path.
 */
#include "platform/file_time.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace {

TEST(FileTime, MissingFileIsZero) {
  const std::string path = std::string(KOR_TEST_TMP_DIR) + "/file_time_missing";
  std::remove(path.c_str());
  EXPECT_EQ(platform::GetFileWriteTime(path), 0);
  EXPECT_EQ(platform::GetFileWriteTime(""), 0);
}

TEST(FileTime, NanosecondsSinceTheEpoch) {
  const std::string path = std::string(KOR_TEST_TMP_DIR) + "/file_time.dat";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("x", f);
  std::fclose(f);
  // 2001-09-09 01:46:40 UTC and a few nanoseconds.
  struct timespec times[2] = {{1000000000, 0}, {1000000000, 123456789}};
  // utimensat takes the access time first and the modification time second; 1000000000 s times
  // 10^9 plus 123456789 ns gives the expected value.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(platform::GetFileWriteTime(path), 1000000000123456789LL);
  std::remove(path.c_str());
}

}  // namespace
