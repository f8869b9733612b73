#include "platform/file_time.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"

namespace {

std::string Scratch(const char* name) { return std::string(KOR_TEST_TMP_DIR) + "/" + name; }

TEST(FileTime, MissingFileIsZero) { EXPECT_EQ(GetFileWriteTime(Scratch("no_such_file.txt")), 0); }

TEST(FileTime, GivesTheModificationTimeInNanoseconds) {
  const std::string path = Scratch("file_time.txt");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "x"));
  // 2001-09-09 01:46:40.123456789 UTC
  const timespec times[2] = {{1000000000, 123456789}, {1000000000, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(GetFileWriteTime(path), INT64_C(1000000000123456789));
}

TEST(FileTime, UnreadableFileIsZero) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string path = Scratch("file_time_unreadable.txt");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "x"));
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  EXPECT_EQ(GetFileWriteTime(path), 0);
  chmod(path.c_str(), 0644);
}

}  // namespace
