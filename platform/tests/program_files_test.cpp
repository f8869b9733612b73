// The programs' table itself: the README lists it, and the door holds each
// row to its rule (a row never written cannot be opened for writing, a row
// never removed cannot be removed). Each program's test plants every kind
// of file at every name of its rows through the program's own calls
// (planted_nodes.h).

#include "platform/program_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "platform/new_program_file.h"
#include "platform/program_file_removal.h"
#include "platform/streamed_file.h"
#include "platform/tests/test_file_writing.h"
#include "platform/text_lines.h"

namespace {

namespace fs = std::filesystem;
using platform::FileRemoval;
using platform::FileRule;

std::string Contents(const fs::path& path) {
  std::string text;
  platform::ReadWholeFile(path.string(), text);
  return text;
}

fs::path FreshFolder(const char* name) {
  const fs::path folder = fs::path(KOR_TEST_TMP_DIR) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Every row by its rule: the writers that do not take the row's rule and
// the removal of a row never removed refuse, and leave the file as it is.
TEST(ProgramFiles, EachRowOpensAndRemovesOnlyByItsRule) {
  const fs::path folder = FreshFolder("door_rules");
  for (const platform::ProgramFile* row : platform::kProgramFiles) {
    SCOPED_TRACE(std::string(row->program) + " " + row->name);
    const fs::path path = folder / row->name;
    ASSERT_TRUE(kor_test::WriteTestFile(path.string(), "kept"));
    const bool atomic = row->rule == FileRule::kWriteFollow ||
                        row->rule == FileRule::kWriteReplace || row->rule == FileRule::kProfile;
    platform::AtomicFileWriter writer;
    errno = 0;
    EXPECT_EQ(writer.Open(path.string(), *row), atomic);
    if (!atomic) {
      EXPECT_EQ(errno, EPERM);
    }
    writer.Abort();
    std::FILE* streamed = platform::OpenStreamedForWriting(path.string(), *row, true);
    EXPECT_EQ(streamed != nullptr, row->rule == FileRule::kStreamed);
    if (streamed) std::fclose(streamed);
    // A file made anew never takes the name of one that is there; only a
    // name the program picks is made so.
    errno = 0;
    EXPECT_EQ(platform::CreateNewProgramFile(path.string(), *row), -1);
    EXPECT_EQ(errno, row->rule == FileRule::kWriteReplace ? EEXIST : EPERM);
    EXPECT_EQ(Contents(path), "kept");
    errno = 0;
    const platform::RemovalOutcome removed = platform::RemoveProgramFile(path.string(), *row);
    if (row->removal == FileRemoval::kNever) {
      EXPECT_EQ(removed, platform::RemovalOutcome::kFailed);
      EXPECT_EQ(errno, EPERM);
      EXPECT_TRUE(fs::exists(path));
    } else {
      EXPECT_EQ(removed, platform::RemovalOutcome::kRemoved);
      EXPECT_FALSE(fs::exists(path));
    }
    fs::remove(path);
    const int made = platform::CreateNewProgramFile(path.string(), *row);
    EXPECT_EQ(made >= 0, row->rule == FileRule::kWriteReplace);
    if (made >= 0) close(made);
    fs::remove(path);
  }
}

// A file removed to be written anew hands its mode, owner and group to the
// next file the door creates at its name (a link followed), once.
TEST(ProgramFiles, ARenewedFileKeepsItsModeOwnerAndGroup) {
  constexpr unsigned kNobody = 65534;
  const bool root = geteuid() == 0;
  const fs::path folder = FreshFolder("door_renewed");
  fs::create_directories(folder / "kept");
  const fs::path file = folder / "kept" / "wg.ex";
  ASSERT_TRUE(kor_test::WriteTestFile(file.string(), "old frame"));
  fs::create_symlink(file, folder / "wg.ex");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  if (root) {
    ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
  }
  const std::string name = (folder / "wg.ex").string();
  ASSERT_EQ(platform::RemoveProgramFile(name, platform::files::kFieldFrame),
            platform::RemovalOutcome::kRemoved);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::is_symlink(name));
  for (const char* frame : {"first frame", "second frame"}) {
    ASSERT_TRUE(platform::WriteFileAtomically(name, frame, platform::files::kFieldFrame));
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << frame;
    if (root) {
      EXPECT_EQ(st.st_uid, kNobody) << frame;
      EXPECT_EQ(st.st_gid, kNobody) << frame;
    }
  }
  EXPECT_EQ(Contents(file), "second frame");
  // A file the door did not remove, made anew, gets the usual mode.
  fs::remove(file);
  ASSERT_TRUE(platform::WriteFileAtomically(name, "frame", platform::files::kFieldFrame));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, geteuid());
}

// A link at a removed name: the writes' rule follows it to its file, a
// Delete button's row removes the link itself (its question names the
// link), as does a row whose writes replace links. A link to itself goes
// either way.
TEST(ProgramFiles, ALinkIsRemovedItselfWhereTheRowSaysSo) {
  struct Case {
    const platform::ProgramFile* row;
    bool linkGoes;
  } cases[] = {{&platform::files::kSMatrixExport, true},
               {&platform::files::kPatternResult, true},
               {&platform::files::kSMatrix, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row->what);
    const fs::path folder = FreshFolder("door_link_removal");
    fs::create_directories(folder / "elsewhere");
    const fs::path target = folder / "elsewhere" / "kept";
    ASSERT_TRUE(kor_test::WriteTestFile(target.string(), "the user's file"));
    fs::create_symlink(target, folder / "link");
    EXPECT_EQ(platform::RemoveProgramFile((folder / "link").string(), *c.row),
              platform::RemovalOutcome::kRemoved);
    EXPECT_EQ(fs::is_symlink(folder / "link"), !c.linkGoes);
    EXPECT_EQ(fs::exists(target), c.linkGoes);
    fs::create_symlink("self", folder / "self");
    const platform::RemovalOutcome self =
        platform::RemoveProgramFile((folder / "self").string(), *c.row);
    EXPECT_EQ(self, c.linkGoes ? platform::RemovalOutcome::kRemoved
                               : platform::RemovalOutcome::kNotRegular);
    EXPECT_EQ(fs::is_symlink(folder / "self"), !c.linkGoes);
  }
}

// The README lists the same table.
TEST(ProgramFiles, TheReadmeListsTheTable) {
  std::string readme;
  ASSERT_TRUE(platform::ReadWholeFile(std::string(KOR_SOURCE_DIR) + "/README.md", readme));
  for (const platform::ProgramFile* file : platform::kProgramFiles) {
    const std::string row = std::string("| ") + file->program + " | `" + file->name + "` | " +
                            file->what + " | " + platform::RuleName(file->rule) + " | " +
                            platform::RemovalName(file->removal) + " |";
    EXPECT_NE(readme.find(row), std::string::npos) << row;
  }
}

}  // namespace
