/*
 * These tests drive the platform's file layer on real files in the build's scratch folder. They
 * cover WriteFileAtomically and AtomicFileWriter (replacing, a failed commit, modes, owners,
 * links, long names, stale temporaries, devices and FIFOs), the line readers, OpenRegularFile, and
 * the lock held by OpenStreamedForWriting. Most tests build their setup with WriteFileAtomically
 * and read it back with ReadWholeFile, so other tests depend on those two working. Each test uses
 * its own names or a fresh folder, and the tests that need root skip themselves without it.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "platform/regular_file.h"
#include "platform/streamed_file.h"
#include "platform/text_lines.h"

namespace {

// A name the user gave (a link followed) and one the program picks (a link
// replaced), as the programs' table has them.
const platform::ProgramFile& kFollowRow = platform::files::kSMatrix;
// kFollowRow is used where a link must be written through to its file; kReplaceRow is used where a
// link must be replaced by the new file.
const platform::ProgramFile& kReplaceRow = platform::files::kPatternCache;

std::string Scratch(const char* name) {
  return std::string(KOR_TEST_TMP_DIR) + "/" + name;
}

TEST(AtomicFile, CommitReplacesTarget) {
  std::string path = Scratch("atomic_commit.txt");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "old", kFollowRow));
  ASSERT_TRUE(platform::WriteFileAtomically(path, "new text", kFollowRow));
  std::string got;
  ASSERT_TRUE(platform::ReadWholeFile(path, got));
  EXPECT_EQ(got, "new text");
}

TEST(AtomicFile, FailedCommitKeepsOldFileAndNoTemporary) {
  std::string path = Scratch("atomic_fail.txt");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "precious", kFollowRow));
  // The write below is the one whose commit is made to fail. The unchanged text and the missing
  // temporary show that a failed commit leaves the target as it was.
  platform::AtomicFileWriter::FailNextCommitForTest();
  EXPECT_FALSE(platform::WriteFileAtomically(path, "replacement", kFollowRow));
  std::string got;
  ASSERT_TRUE(platform::ReadWholeFile(path, got));
  EXPECT_EQ(got, "precious");
  // Scans the whole scratch folder for any leftover that starts with this target's temporary form.
  for (auto& entry : std::filesystem::directory_iterator(KOR_TEST_TMP_DIR))
    EXPECT_EQ(entry.path().string().find("atomic_fail.txt~$KorTmp$~"), std::string::npos);
}

TEST(TextLines, CrLfAndLfBothEndLines) {
  std::vector<std::string> lines;
  // "\r\n" and "\n" both end a line and the CR is dropped. The last piece has no line end but
  // still counts, which gives three lines.
  platform::ForEachLine("a\r\nbb\nlast", [&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "bb", "last"}));
}

TEST(TextLines, ReadLineReadsLongLinesWhole) {
  std::string path = Scratch("long_line.txt");
  // A line of 100000 bytes checks that ReadLine returns it whole instead of in pieces.
  std::string longLine(100000, 'z');
  ASSERT_TRUE(platform::WriteFileAtomically(path, longLine + "\r\nnext\n", kFollowRow));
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
  // A umask of 027 clears group write and every bit for others: 0666 & ~027 = 0640, the mode
  // expected below.
  mode_t saved = umask(027);
  std::string path = Scratch("atomic_mode.txt");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "x", kFollowRow));
  umask(saved);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace

namespace {

TEST(TextLines, BoundedReadStopsAtTheLimit) {
  std::string path = Scratch("bounded.txt");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "12345\r\n123456\nabc", kFollowRow));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string line;
  // With a limit of 5, "12345" fits exactly and comes back as a line. "123456" has six bytes and
  // is reported as kTooLong.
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
  // Removing the folder first means leftovers from an earlier run cannot change the result.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string Contents(const fs::path& path) {
  std::string text;
  // EXPECT is used because the helper returns a value; a failed read yields an empty text and
  // names the path.
  EXPECT_TRUE(platform::ReadWholeFile(path.string(), text)) << path;
  return text;
}

TEST(AtomicFile, RewriteKeepsTheModeAndFollowsALink) {
  const fs::path folder = FreshFolder("atomic_link");
  fs::create_directories(folder / "shared");
  ASSERT_TRUE(
      platform::WriteFileAtomically((folder / "shared" / "all.s").string(), "old", kFollowRow));
  // 0604 differs from what the umask would give, so the check below shows that the rewrite kept
  // the existing mode.
  ASSERT_EQ(chmod((folder / "shared" / "all.s").c_str(), 0604), 0);
  fs::create_symlink("shared/all.s", folder / "mine.s");
  // A write through the link with kFollowRow must change the file it names and leave the link
  // itself in place.
  ASSERT_TRUE(platform::WriteFileAtomically((folder / "mine.s").string(), "new", kFollowRow));
  EXPECT_TRUE(fs::is_symlink(folder / "mine.s"));
  EXPECT_EQ(Contents(folder / "shared" / "all.s"), "new");
  struct stat st {};
  ASSERT_EQ(stat((folder / "shared" / "all.s").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0604u);
  // A link whose file does not exist yet: the file is made where it points.
  fs::create_symlink("shared/new.s", folder / "later.s");
  ASSERT_TRUE(platform::WriteFileAtomically((folder / "later.s").string(), "first", kFollowRow));
  EXPECT_TRUE(fs::is_symlink(folder / "later.s"));
  EXPECT_EQ(Contents(folder / "shared" / "new.s"), "first");
}

TEST(AtomicFile, ReplacedFileKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const fs::path folder = FreshFolder("atomic_owner");
  fs::create_directories(folder / "shared");
  const fs::path result = folder / "shared" / "theirs.s";
  ASSERT_TRUE(platform::WriteFileAtomically(result.string(), "old", kFollowRow));
  // These ids are only checked to survive the rewrite; the test does not depend on what they name.
  const uid_t nobody = 65534;
  const gid_t nogroup = 65534;
  ASSERT_EQ(chown(result.c_str(), nobody, nogroup), 0);
  ASSERT_EQ(chmod(result.c_str(), 0640), 0);
  fs::create_symlink("shared/theirs.s", folder / "mine.s");
  // The rewrite through the link must keep the uid, the gid and the whole mode, special bits
  // included (07777).
  ASSERT_TRUE(platform::WriteFileAtomically((folder / "mine.s").string(), "new", kFollowRow));
  struct stat st {};
  ASSERT_EQ(stat(result.c_str(), &st), 0);
  EXPECT_EQ(Contents(result), "new");
  EXPECT_EQ(st.st_uid, nobody);
  EXPECT_EQ(st.st_gid, nogroup);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // A new file is the writer's own.
  ASSERT_TRUE(platform::WriteFileAtomically((folder / "fresh.s").string(), "x", kFollowRow));
  ASSERT_EQ(stat((folder / "fresh.s").c_str(), &st), 0);
  // The test runs as root here, so a new file belongs to uid 0.
  EXPECT_EQ(st.st_uid, 0u);
}

TEST(AtomicFile, ReadOnlyTargetIsRefusedUnlessTheUserMayWriteIt) {
  const fs::path folder = FreshFolder("atomic_read_only");
  const fs::path target = folder / "kept.s";
  ASSERT_TRUE(platform::WriteFileAtomically(target.string(), "old", kFollowRow));
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  // access checks with the real user's rights, so for root a 0444 file still counts as writable
  // and the expected outcome flips.
  const bool mayWrite = access(target.c_str(), W_OK) == 0;  // root may
  // errno is cleared so that the value read after a refused write comes from that write.
  errno = 0;
  EXPECT_EQ(platform::WriteFileAtomically(target.string(), "new", kFollowRow), mayWrite);
  const int writeError = errno;
  EXPECT_EQ(Contents(target), mayWrite ? "new" : "old");
  if (!mayWrite) {
    EXPECT_EQ(writeError, EACCES);
  }
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  // Whether or not the write happened, the mode stays 0444.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// The longest name a folder entry holds (255 bytes) can be rewritten: its
// temporary name is cut to fit.
TEST(AtomicFile, LongestNameGetsATemporaryThatFits) {
  const fs::path folder = FreshFolder("atomic_long");
  const std::string name(255, 'n');
  // For a 255-byte name, 239 bytes of the name plus the 10-byte mark make 249. That leaves 6 bytes
  // for the unique suffix, which fills the 255 exactly.
  EXPECT_EQ(platform::TemporaryPrefix(folder.string() + "/" + name),
            folder.string() + "/" + std::string(239, 'n') + "~$KorTmp$~");
  EXPECT_EQ(platform::TemporaryPrefix("short.ex"), "short.ex~$KorTmp$~");
  ASSERT_TRUE(platform::WriteFileAtomically((folder / name).string(), "whole", kFollowRow));
  EXPECT_EQ(Contents(folder / name), "whole");
}

// A name one byte longer than a folder entry holds is refused at Open,
// before any text is written, and leaves no temporary behind.
TEST(AtomicFile, ANameNoFolderEntryHoldsIsRefusedAtOpen) {
  const fs::path folder = FreshFolder("atomic_too_long");
  for (auto links : {kFollowRow, kReplaceRow}) {
    platform::AtomicFileWriter writer;
    errno = 0;
    // 256 bytes exceed what a folder entry holds, so Open fails with ENAMETOOLONG for both rows.
    // refusal stays kNone because this failure is an errno, not a refused kind of file.
    EXPECT_FALSE(writer.Open((folder / std::string(256, 'n')).string(), links));
    EXPECT_EQ(errno, ENAMETOOLONG);
    EXPECT_EQ(writer.refusal(), platform::AtomicFileWriter::Refusal::kNone);
  }
  // An empty folder shows that no temporary was created.
  EXPECT_TRUE(fs::is_empty(folder));
}

// The temporary file a writer leaves when its process ends while writing
// (killed before Commit or Abort), as the writer itself names it.
fs::path TemporaryLeftByAKilledWriter(const fs::path& target) {
  // The pipe carries the temporary's path from the child back to the parent.
  int names[2];
  if (pipe(names) != 0) return {};
  const pid_t child = fork();
  // The child writes and flushes, then ends with _exit without calling Commit or Abort. Its
  // temporary stays in place, and _exit also skips the test framework's teardown inside the child.
  if (child == 0) {
    platform::AtomicFileWriter writer;
    if (writer.Open(target.string(), kFollowRow)) {
      std::fputs("half a frame", writer.file());
      std::fflush(writer.file());
      const std::string& path = writer.temp_path();
      (void)!write(names[1], path.data(), path.size());
    }
    _exit(0);
  }
  close(names[1]);
  std::string path;
  char buffer[512];
  ssize_t got = 0;
  while ((got = read(names[0], buffer, sizeof buffer)) > 0) path.append(buffer, got);
  close(names[0]);
  int status = 0;
  // Reaping the child here means no writer is still running when the temporary is aged.
  waitpid(child, &status, 0);
  return path;
}

// Only a regular file of exactly the writers' temporary form of the target,
// unlocked and unchanged for 10 s, goes: a user's files that look alike
// (the form of older versions included), other targets' temporaries, a
// folder or link of that form, a young or a locked one stay.
TEST(AtomicFile, StaleTemporariesOfTheTargetAreRemoved) {
  const fs::path folder = FreshFolder("atomic_stale");
  const fs::path target = folder / "run.ex";
  enum class Plant { kFile, kLocked, kFolder, kLink };
  struct Case {
    std::string name;
    time_t age;
    Plant plant;
    bool removed;
  };
  // In these cases, removed names are the target's name, the exact mark and six ASCII letters or
  // digits, on a plain unlocked file aged 11 s or more. Seven or five characters, '-', '.',
  // non-ASCII bytes, another case of the mark, a prefix before the name or another target's name
  // all stay.
  const Case cases[] = {
      {"run.ex~$KorTmp$~A1b2C3", 60, Plant::kFile, true},
      {"run.ex~$KorTmp$~zzzzzz", 11, Plant::kFile, true},
      {"run.ex~$KorTmp$~D4e5F6", 0, Plant::kFile, false},     // a writer may be at it
      {"run.ex~$KorTmp$~G7h8I9", 60, Plant::kLocked, false},  // a writer at work
      {"run.ex~$KorTmp$~dir123", 60, Plant::kFolder, false},
      {"run.ex~$KorTmp$~lnk123", 60, Plant::kLink, false},
      // The user's own files.
      {"run.ex.tmpbackup", 60, Plant::kFile, false},
      {"run.ex.tmp-copy1", 60, Plant::kFile, false},
      {"run.ex.tmpA1b2C3", 60, Plant::kFile, false},
      {"run.ex~$KorTmp$~A1b2C3x", 60, Plant::kFile, false},
      {"run.ex~$KorTmp$~A1b2C", 60, Plant::kFile, false},
      {"run.ex~$KorTmp$~-copy1", 60, Plant::kFile, false},
      {"run.ex~$KorTmp$~a.b~c1", 60, Plant::kFile, false},
      {"run.ex~$KorTmp$~\xC3\xA9\xC3\xA9\xC3\xA9", 60, Plant::kFile, false},
      {"run.ex~$korTmp$~A1b2C3", 60, Plant::kFile, false},
      {"xrun.ex~$KorTmp$~A1b2C3", 60, Plant::kFile, false},
      // Another target's.
      {"run.tt~$KorTmp$~M4n5O6", 60, Plant::kFile, false},
  };
  // The victim lives in another folder, so a remover that followed the planted link and deleted
  // its file would show up as a changed victim.
  const fs::path victim = FreshFolder("atomic_stale_victim") / "victim";
  ASSERT_TRUE(platform::WriteFileAtomically(victim.string(), "precious", kFollowRow));
  std::vector<int> locks;
  for (const Case& c : cases) {
    const fs::path path = folder / c.name;
    switch (c.plant) {
      case Plant::kFile:
      case Plant::kLocked:
        ASSERT_TRUE(platform::WriteFileAtomically(path.string(), "frame", kFollowRow)) << c.name;
        break;
      case Plant::kFolder:
        fs::create_directory(path);
        break;
      case Plant::kLink:
        fs::create_symlink(victim, path);
        break;
    }
    if (c.plant == Plant::kLocked) {
      // The lock is held through an open descriptor until RemoveStaleTemporaries has run, as a
      // working writer would hold it.
      locks.push_back(open(path.c_str(), O_RDONLY));
      ASSERT_EQ(flock(locks.back(), LOCK_EX), 0);
    }
    const time_t then = std::time(nullptr) - c.age;
    const timespec times[2] = {{then, 0}, {then, 0}};
    // Both access and modification times are set back. AT_SYMLINK_NOFOLLOW ages the link itself
    // rather than the victim.
    EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.name;
  }
  // One a writer of this process really left.
  const fs::path left = TemporaryLeftByAKilledWriter(target);
  ASSERT_FALSE(left.empty());
  ASSERT_TRUE(fs::is_regular_file(left)) << left;
  const time_t then = std::time(nullptr) - 60;
  const timespec times[2] = {{then, 0}, {then, 0}};
  // The real temporary is also aged 60 s, so only its form decides whether it goes.
  ASSERT_EQ(utimensat(AT_FDCWD, left.c_str(), times, 0), 0);

  platform::RemoveStaleTemporaries(target.string());
  for (const int lock : locks) close(lock);
  for (const Case& c : cases)
    EXPECT_EQ(fs::exists(fs::symlink_status(folder / c.name)), !c.removed) << c.name;
  EXPECT_FALSE(fs::exists(left)) << left;
  EXPECT_EQ(Contents(victim), "precious");
}

// The temporaries of the longest name, cut to fit, are found as well.
TEST(AtomicFile, StaleTemporariesOfTheLongestNameAreRemoved) {
  const fs::path folder = FreshFolder("atomic_stale_long");
  const fs::path target = folder / std::string(255, 'n');
  const fs::path left = TemporaryLeftByAKilledWriter(target);
  ASSERT_FALSE(left.empty());
  // The writer's temporary for a 255-byte name is itself 255 bytes: the cut prefix plus the
  // six-character suffix.
  EXPECT_EQ(left.filename().string().size(), 255u);
  const time_t then = std::time(nullptr) - 60;
  const timespec times[2] = {{then, 0}, {then, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, left.c_str(), times, 0), 0);
  platform::RemoveStaleTemporaries(target.string());
  EXPECT_FALSE(fs::exists(left));
}

TEST(RegularFile, SpecialFilesAreRefusedWithoutBlocking) {
  const fs::path folder = FreshFolder("regular_file");
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  ASSERT_TRUE(platform::WriteFileAtomically((folder / "plain").string(), "text", kFollowRow));
  struct Case {
    std::string path;
    bool opens, notRegular;
  } cases[] = {{(folder / "pipe").string(), false, true},
               {"/dev/zero", false, true},
               {folder.string(), false, true},
               {(folder / "missing").string(), false, false},
               {(folder / "plain").string(), true, false}};
  for (const Case& c : cases) {
    // notRegular starts as the opposite of the expected value, so the check below proves
    // OpenRegularFile set it in every case, including the false ones.
    bool notRegular = !c.notRegular;
    std::FILE* file = platform::OpenRegularFile(c.path, &notRegular);
    EXPECT_EQ(file != nullptr, c.opens) << c.path;
    EXPECT_EQ(notRegular, c.notRegular) << c.path;
    if (file) std::fclose(file);
  }
  std::string text;
  // ReadWholeFile refuses the FIFO as well; the test finishing at all shows that it did not wait
  // for a writer.
  EXPECT_FALSE(platform::ReadWholeFile((folder / "pipe").string(), text));
}

}  // namespace

namespace {

TEST(FileLock, LockHeldElsewhereIsSeen) {
  const std::string path = std::string(KOR_TEST_TMP_DIR) + "/held.t";
  // A file that does not exist is never reported as locked.
  EXPECT_FALSE(platform::IsLockedElsewhere(std::string(KOR_TEST_TMP_DIR) + "/no_such.t"));
  std::FILE* writer = platform::OpenStreamedForWriting(path, platform::files::kSignal, false);
  ASSERT_NE(writer, nullptr);
  // The streamed writer holds its exclusive flock while open, and closing the stream releases it.
  EXPECT_TRUE(platform::IsLockedElsewhere(path));
  std::fclose(writer);
  EXPECT_FALSE(platform::IsLockedElsewhere(path));
}

}  // namespace

namespace {

namespace fs = std::filesystem;

fs::path FreshSpecialFolder(const char* name) {
  const fs::path folder = fs::path(KOR_TEST_TMP_DIR) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// A null device of our own (never the system's): writes vanish, and it must
// still be a character device with its numbers afterwards.
bool MakeNullDevice(const fs::path& path) {
  // chmod follows mknod because the umask cuts the mode that mknod applies.
  return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 && chmod(path.c_str(), 0666) == 0;
}

bool IsOurNullDevice(const fs::path& path) {
  struct stat st {};
  // The same kind, numbers and mode afterwards show that the device was written into, not renamed
  // over or made again.
  return lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3) &&
         (st.st_mode & 07777) == 0666;
}

using Refusal = platform::AtomicFileWriter::Refusal;

// A name or a link to it that holds a device, FIFO or folder: a character
// device takes the text, the rest is refused; nothing is renamed over it.
TEST(AtomicFileSpecial, DevicesAndFoldersAreNeverRenamedOver) {
  if (geteuid() != 0) GTEST_SKIP() << "mknod needs root";
  const fs::path folder = FreshSpecialFolder("atomic_special");
  ASSERT_TRUE(MakeNullDevice(folder / "null"));
  ASSERT_EQ(mknod((folder / "block").c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
  fs::create_directory(folder / "dir");
  struct Case {
    std::string name;  // written; a link when target is set
    std::string target;
    const platform::ProgramFile& links;
    bool written;
    Refusal refusal;
  } cases[] = {
      {"null", "", kFollowRow, true, Refusal::kNone},
      {"to_null.s", "null", kFollowRow, true, Refusal::kNone},
      {"block", "", kFollowRow, false, Refusal::kNotRegular},
      {"to_block.s", "block", kFollowRow, false, Refusal::kNotRegular},
      {"to_dir.s", "dir", kFollowRow, false, Refusal::kNotRegular},
      {"dir", "", kFollowRow, false, Refusal::kNotRegular},
      // At a program's own name nothing but a file or a link is taken.
      {"null", "", kReplaceRow, false, Refusal::kNotRegular},
      {"dir", "", kReplaceRow, false, Refusal::kNotRegular},
  };
  for (const Case& c : cases) {
    const fs::path path = folder / c.name;
    // A link is made only when the case names one and it does not exist yet.
    if (!c.target.empty() && !fs::is_symlink(path)) fs::create_symlink(c.target, path);
    platform::AtomicFileWriter writer;
    const bool opened = writer.Open(path.string(), c.links);
    EXPECT_EQ(writer.refusal(), c.refusal) << c.name;
    if (opened) {
      EXPECT_EQ(std::fputs("S-matrix", writer.file()), 1);
      EXPECT_TRUE(writer.Commit()) << c.name;
    }
    EXPECT_EQ(opened, c.written) << c.name;
    if (!opened) {
      // Every refusal in this table reads "not a regular file", for either row.
      EXPECT_EQ(writer.FailureText(errno), "not a regular file") << c.name;
    }
  }
  EXPECT_TRUE(IsOurNullDevice(folder / "null"));
  EXPECT_TRUE(fs::is_symlink(folder / "to_null.s"));
  EXPECT_TRUE(fs::is_block_file(fs::symlink_status(folder / "block")));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder / "dir")));
  EXPECT_TRUE(fs::is_empty(folder / "dir"));
  // No entry carries the temporary mark, so no temporary was left after any case.
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(platform::kTemporaryMark), std::string::npos)
        << entry.path();
}

// A FIFO at a result's name: with a reader it gets the committed text, and
// an aborted write sends nothing; without a reader the open fails at once.
TEST(AtomicFileSpecial, AFifoIsWrittenIntoWithoutWaitingForAReader) {
  const fs::path folder = FreshSpecialFolder("atomic_fifo");
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  fs::create_symlink("pipe", folder / "wg.s");

  platform::AtomicFileWriter lonely;
  const auto start = std::chrono::steady_clock::now();
  // With no reader, Open must fail within 5 s instead of blocking on the FIFO.
  EXPECT_FALSE(lonely.Open((folder / "wg.s").string(), kFollowRow));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(lonely.refusal(), Refusal::kFifoNoReader);
  EXPECT_EQ(lonely.FailureText(errno), "not a regular file (a FIFO that nobody reads)");

  // The reader is non-blocking, so its open and the read below both return at once.
  const int reader = open((folder / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    platform::AtomicFileWriter aborted;
    ASSERT_TRUE(aborted.Open((folder / "wg.s").string(), kFollowRow));
    std::fputs("half", aborted.file());
    // If the abort had sent "half", the read below would see it before "whole text".
    aborted.Abort();
  }
  ASSERT_TRUE(platform::WriteFileAtomically((folder / "wg.s").string(), "whole text", kFollowRow));
  char got[64] = {};
  const ssize_t n = read(reader, got, sizeof got);
  close(reader);
  // A negative n, meaning nothing to read, is treated as empty text.
  EXPECT_EQ(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), "whole text");
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(folder / "pipe")));
  EXPECT_TRUE(fs::is_symlink(folder / "wg.s"));
}

// At a program's own name a link is replaced by the new file; the file it
// named (here the input the program reads) stays as it was.
TEST(AtomicFileSpecial, ReplacedLinkLeavesItsFileAlone) {
  const fs::path folder = FreshSpecialFolder("atomic_replace");
  ASSERT_TRUE(platform::WriteFileAtomically((folder / "d8.DAT").string(), "emitters", kFollowRow));
  fs::create_symlink("d8.DAT", folder / "d8.DAT_Temp1");
  fs::create_symlink("nowhere", folder / "d8.DAT_Temp0");
  for (const char* name : {"d8.DAT_Temp1", "d8.DAT_Temp0"}) {
    // With kReplaceRow, both the link to an existing file and the dangling link become regular
    // files holding the new text.
    ASSERT_TRUE(platform::WriteFileAtomically((folder / name).string(), "rows", kReplaceRow));
    EXPECT_FALSE(fs::is_symlink(folder / name)) << name;
    EXPECT_EQ(Contents(folder / name), "rows") << name;
  }
  // The linked input keeps its own text, and the dangling link's target is never created.
  EXPECT_EQ(Contents(folder / "d8.DAT"), "emitters");
  EXPECT_FALSE(fs::exists(folder / "nowhere"));
}

}  // namespace
