#include "solver/app/task_file_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/tests/test_file_writing.h"
#include "platform/text_lines.h"

namespace {

namespace fs = std::filesystem;

class TaskFileCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::path(KOR_TEST_TMP_DIR) /
        ("copy_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    source_ = (folder_ / "task.tpl").string();
    ASSERT_TRUE(kor_test::WriteTestFile(source_, kText));
  }
  static std::string Read(const std::string& path) {
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(path, text));
    return text;
  }
  // Bytes of both line ends, a byte above 127 and a NUL must come through unchanged.
  static constexpr char kBytes[] = "#STEP\r\nFREQ = 1e9\n\xC0\x00 end";
  const std::string kText = std::string(kBytes, sizeof kBytes - 1);
  fs::path folder_;
  std::string source_;
};

TEST_F(TaskFileCopyTest, CopiesEveryByteAndReplacesAnOldTarget) {
  const std::string target = (folder_ / "copy.tpl").string();
  ASSERT_TRUE(kor_test::WriteTestFile(target, "old"));
  EXPECT_TRUE(kor::app::CopyTaskFile(source_, target));
  EXPECT_EQ(Read(target), kText);
  EXPECT_EQ(Read(source_), kText);
}

// The task file itself, under its own or another name, is refused and stays whole.
TEST_F(TaskFileCopyTest, TheTaskFileItselfIsRefused) {
  const std::string link = (folder_ / "link.tpl").string();
  fs::create_symlink(source_, link);
  const std::string dotted = (folder_ / "." / "task.tpl").string();
  for (const std::string& target : {source_, link, dotted}) {
    EXPECT_FALSE(kor::app::CopyTaskFile(source_, target)) << target;
    EXPECT_EQ(Read(source_), kText);
  }
}

// A failed write keeps the old target and leaves no temporary file.
TEST_F(TaskFileCopyTest, FailureKeepsTheTargetAndLeavesNothingPartial) {
  const std::string target = (folder_ / "copy.tpl").string();
  ASSERT_TRUE(kor_test::WriteTestFile(target, "old"));
  platform::AtomicFileWriter::FailNextCommitForTest();
  EXPECT_FALSE(kor::app::CopyTaskFile(source_, target));
  EXPECT_EQ(Read(target), "old");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++files;
  EXPECT_EQ(files, 2);  // the task and the old target
  // A folder that does not exist: nothing is made.
  const std::string nowhere = (folder_ / "missing" / "copy.tpl").string();
  EXPECT_FALSE(kor::app::CopyTaskFile(source_, nowhere));
  EXPECT_FALSE(fs::exists(nowhere));
  // A missing source copies nothing.
  EXPECT_FALSE(kor::app::CopyTaskFile((folder_ / "none.tpl").string(), target));
  EXPECT_EQ(Read(target), "old");
}

// A copy that cannot be made says why: the system's reason, or the refusal
// of a name that is no regular file; nothing is made or replaced.
TEST_F(TaskFileCopyTest, FailureSaysWhy) {
  ASSERT_TRUE(kor_test::WriteTestFile((folder_ / "plain").string(), "a file"));
  fs::create_directory(folder_ / "folder.tpl");
  ASSERT_EQ(mkfifo((folder_ / "pipe.tpl").c_str(), 0600), 0);
  struct Case {
    std::string source;
    std::string target;
    std::string reason;
  };
  const Case cases[] = {
      {source_, (folder_ / "plain" / "copy.tpl").string(), std::strerror(ENOTDIR)},
      {source_, (folder_ / "missing" / "copy.tpl").string(), std::strerror(ENOENT)},
      {source_, (folder_ / "folder.tpl").string(), "not a regular file"},
      {source_, (folder_ / "pipe.tpl").string(), "not a regular file (a FIFO that nobody reads)"},
      {source_, source_, "the task file itself"},
      {"", (folder_ / "copy.tpl").string(), "the document has no file"},
  };
  for (const Case& c : cases) {
    std::string failure;
    EXPECT_FALSE(kor::app::CopyTaskFile(c.source, c.target, &failure)) << c.target;
    EXPECT_EQ(failure, c.reason) << c.target;
  }
  std::string failure;
  EXPECT_FALSE(kor::app::CopyTaskFile((folder_ / "none.tpl").string(),
                                      (folder_ / "copy.tpl").string(), &failure));
  EXPECT_EQ(failure, "the task file " + (folder_ / "none.tpl").string() + " cannot be read (" +
                         std::strerror(ENOENT) + ")");
  EXPECT_FALSE(fs::exists(folder_ / "copy.tpl"));
  EXPECT_TRUE(fs::is_fifo(folder_ / "pipe.tpl"));
  EXPECT_EQ(Read(source_), kText);
}

}  // namespace
