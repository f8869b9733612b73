#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/text_lines.h"

namespace {

std::string Scratch(const char* name) {
  return std::string(KOR_TEST_TMP_DIR) + "/" + name;
}

TEST(AtomicFile, CommitReplacesTarget) {
  std::string path = Scratch("atomic_commit.txt");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "old"));
  ASSERT_TRUE(platform::WriteFileAtomically(path, "new text"));
  std::string got;
  ASSERT_TRUE(platform::ReadWholeFile(path, got));
  EXPECT_EQ(got, "new text");
}

TEST(AtomicFile, FailedCommitKeepsOldFileAndNoTemporary) {
  std::string path = Scratch("atomic_fail.txt");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "precious"));
  platform::AtomicFileWriter::FailNextCommitForTest();
  EXPECT_FALSE(platform::WriteFileAtomically(path, "replacement"));
  std::string got;
  ASSERT_TRUE(platform::ReadWholeFile(path, got));
  EXPECT_EQ(got, "precious");
  for (auto& entry : std::filesystem::directory_iterator(KOR_TEST_TMP_DIR))
    EXPECT_EQ(entry.path().string().find("atomic_fail.txt.tmp"), std::string::npos);
}

TEST(TextLines, CrLfAndLfBothEndLines) {
  std::vector<std::string> lines;
  platform::ForEachLine("a\r\nbb\nlast", [&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "bb", "last"}));
}

TEST(TextLines, ReadLineReadsLongLinesWhole) {
  std::string path = Scratch("long_line.txt");
  std::string longLine(100000, 'z');
  ASSERT_TRUE(platform::WriteFileAtomically(path, longLine + "\r\nnext\n"));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string line;
  ASSERT_TRUE(platform::ReadLine(f, line));
  EXPECT_EQ(line, longLine);
  ASSERT_TRUE(platform::ReadLine(f, line));
  EXPECT_EQ(line, "next");
  EXPECT_FALSE(platform::ReadLine(f, line));
  std::fclose(f);
}

}  // namespace

namespace {

TEST(AtomicFile, NewFileFollowsTheProcessUmask) {
  mode_t saved = umask(027);
  std::string path = Scratch("atomic_mode.txt");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "x"));
  umask(saved);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace

namespace {

TEST(TextLines, BoundedReadStopsAtTheLimit) {
  std::string path = Scratch("bounded.txt");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "12345\r\n123456\nabc"));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string line;
  EXPECT_EQ(platform::ReadLineBounded(f, line, 5), platform::LineRead::kLine);
  EXPECT_EQ(line, "12345");
  EXPECT_EQ(platform::ReadLineBounded(f, line, 5), platform::LineRead::kTooLong);
  std::fclose(f);
}

}  // namespace
