#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include "platform/file_lock.h"
#include "platform/regular_file.h"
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

namespace {

namespace fs = std::filesystem;

// A fresh folder of the scratch folder for one test.
fs::path FreshFolder(const char* name) {
  const fs::path folder = fs::path(KOR_TEST_TMP_DIR) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string Contents(const fs::path& path) {
  std::string text;
  EXPECT_TRUE(platform::ReadWholeFile(path.string(), text)) << path;
  return text;
}

TEST(AtomicFile, RewriteKeepsTheModeAndFollowsALink) {
  const fs::path folder = FreshFolder("atomic_link");
  fs::create_directories(folder / "shared");
  ASSERT_TRUE(platform::WriteFileAtomically((folder / "shared" / "all.s").string(), "old"));
  ASSERT_EQ(chmod((folder / "shared" / "all.s").c_str(), 0604), 0);
  fs::create_symlink("shared/all.s", folder / "mine.s");
  ASSERT_TRUE(platform::WriteFileAtomically((folder / "mine.s").string(), "new"));
  EXPECT_TRUE(fs::is_symlink(folder / "mine.s"));
  EXPECT_EQ(Contents(folder / "shared" / "all.s"), "new");
  struct stat st {};
  ASSERT_EQ(stat((folder / "shared" / "all.s").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0604u);
  // A link whose file does not exist yet: the file is made where it points.
  fs::create_symlink("shared/new.s", folder / "later.s");
  ASSERT_TRUE(platform::WriteFileAtomically((folder / "later.s").string(), "first"));
  EXPECT_TRUE(fs::is_symlink(folder / "later.s"));
  EXPECT_EQ(Contents(folder / "shared" / "new.s"), "first");
}

TEST(AtomicFile, ReadOnlyTargetIsRefusedUnlessTheUserMayWriteIt) {
  const fs::path folder = FreshFolder("atomic_read_only");
  const fs::path target = folder / "kept.s";
  ASSERT_TRUE(platform::WriteFileAtomically(target.string(), "old"));
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  const bool mayWrite = access(target.c_str(), W_OK) == 0;  // root may
  errno = 0;
  EXPECT_EQ(platform::WriteFileAtomically(target.string(), "new"), mayWrite);
  const int writeError = errno;
  EXPECT_EQ(Contents(target), mayWrite ? "new" : "old");
  if (!mayWrite) {
    EXPECT_EQ(writeError, EACCES);
  }
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// The longest name a folder entry holds (255 bytes) can be rewritten: its
// temporary name is cut to fit.
TEST(AtomicFile, LongestNameGetsATemporaryThatFits) {
  const fs::path folder = FreshFolder("atomic_long");
  const std::string name(255, 'n');
  EXPECT_EQ(platform::TemporaryPrefix(folder.string() + "/" + name),
            folder.string() + "/" + std::string(245, 'n') + ".tmp");
  EXPECT_EQ(platform::TemporaryPrefix("short.ex"), "short.ex.tmp");
  ASSERT_TRUE(platform::WriteFileAtomically((folder / name).string(), "whole"));
  EXPECT_EQ(Contents(folder / name), "whole");
}

TEST(AtomicFile, StaleTemporariesOfTheTargetAreRemoved) {
  const fs::path folder = FreshFolder("atomic_stale");
  const fs::path target = folder / "run.ex";
  auto make = [&](const std::string& name, time_t age) {
    const fs::path path = folder / name;
    EXPECT_TRUE(platform::WriteFileAtomically(path.string(), "frame"));
    const time_t then = std::time(nullptr) - age;
    const timespec times[2] = {{then, 0}, {then, 0}};
    EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
  };
  const fs::path stale = make("run.ex.tmpA1b2C3", 60);
  const fs::path fresh = make("run.ex.tmpD4e5F6", 0);
  const fs::path held = make("run.ex.tmpG7h8I9", 60);
  const fs::path other = make("run.ex.tmpJ1k2L3x", 60);  // not a name of ours
  const fs::path neighbour = make("run.tt.tmpM4n5O6", 60);
  const int fd = open(held.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);  // a writer still at work
  platform::RemoveStaleTemporaries(target.string());
  close(fd);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(held));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(neighbour));
}

TEST(RegularFile, SpecialFilesAreRefusedWithoutBlocking) {
  const fs::path folder = FreshFolder("regular_file");
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  ASSERT_TRUE(platform::WriteFileAtomically((folder / "plain").string(), "text"));
  struct Case {
    std::string path;
    bool opens, notRegular;
  } cases[] = {{(folder / "pipe").string(), false, true},
               {"/dev/zero", false, true},
               {folder.string(), false, true},
               {(folder / "missing").string(), false, false},
               {(folder / "plain").string(), true, false}};
  for (const Case& c : cases) {
    bool notRegular = !c.notRegular;
    std::FILE* file = platform::OpenRegularFile(c.path, &notRegular);
    EXPECT_EQ(file != nullptr, c.opens) << c.path;
    EXPECT_EQ(notRegular, c.notRegular) << c.path;
    if (file) std::fclose(file);
  }
  std::string text;
  EXPECT_FALSE(platform::ReadWholeFile((folder / "pipe").string(), text));
}

}  // namespace

namespace {

TEST(FileLock, LockHeldElsewhereIsSeen) {
  const std::string path = std::string(KOR_TEST_TMP_DIR) + "/held.t";
  EXPECT_FALSE(platform::IsLockedElsewhere(std::string(KOR_TEST_TMP_DIR) + "/no_such.t"));
  std::FILE* writer = platform::OpenLockedForRewrite(path);
  ASSERT_NE(writer, nullptr);
  EXPECT_TRUE(platform::IsLockedElsewhere(path));
  std::fclose(writer);
  EXPECT_FALSE(platform::IsLockedElsewhere(path));
}

}  // namespace
