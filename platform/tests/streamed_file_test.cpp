// The streamed open of a result written while the run goes on: every kind of
// file at the name, made in a folder of the test (never the system's /dev),
// is written or refused at once as every result is; a lock held elsewhere
// keeps its file whole.

#include "platform/streamed_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/atomic_file.h"
#include "platform/tests/test_file_writing.h"
#include "platform/text_lines.h"

namespace {

namespace fs = std::filesystem;
using platform::WriteRefusal;

// Empties and recreates the folder under the test's temporary directory, so each test starts
// without an earlier run's leftovers; mkfifo, mknod and create_symlink fail when the name already
// exists.
fs::path FreshFolder(const char* name) {
  const fs::path folder = fs::path(KOR_TEST_TMP_DIR) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Reads through ReadWholeFile, which refuses anything but a regular file; a failed read is
// recorded as a test failure and gives empty text.
std::string Text(const fs::path& path) {
  std::string text;
  EXPECT_TRUE(platform::ReadWholeFile(path.string(), text)) << path;
  return text;
}

// lstat does not follow a link, so a link reports its own kind; 0 when nothing is at the path.
mode_t Kind(const fs::path& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// A socket bound at path; its descriptor stays open for the test.
int BindSocket(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address was zero-filled, and copying at most sun_path − 1 bytes keeps its terminating
  // zero; a longer path would be cut.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  return fd;
}

// Each case plants something at its name, then opens it with or without append; the five-second
// bound shows that no kind of file, a FIFO without reader included, makes the open wait.
TEST(StreamedFile, EachKindOfFileIsWrittenOrRefusedAtOnce) {
  const fs::path folder = FreshFolder("streamed_kinds");
  const fs::path other = FreshFolder("streamed_kinds_elsewhere");
  // The character and block device cases need mknod, which only root may call; without root they
  // are skipped.
  const bool root = geteuid() == 0;
  // The lambdas capture these by reference and fill them in, so the descriptors outlive each case
  // and are closed after the loop.
  int reader = -1;
  int socketFd = -1;
  struct Case {
    const char* name;
    bool needsRoot;
    std::function<void(const fs::path& path)> plant;
    bool append;
    WriteRefusal refusal;  // kNone: opened
    std::function<void(const fs::path& path)> check;
  };
  const Case cases[] = {
      {"new.t", false, [](const fs::path&) {}, false, WriteRefusal::kNone,
       [](const fs::path& path) { EXPECT_EQ(Text(path), "lines"); }},
      {"old.t", false,
       [](const fs::path& path) {
         ASSERT_TRUE(kor_test::WriteTestFile(path.string(), "an older and longer file"));
       },
       false, WriteRefusal::kNone, [](const fs::path& path) { EXPECT_EQ(Text(path), "lines"); }},
      {"appended.t", false,
       [](const fs::path& path) { ASSERT_TRUE(kor_test::WriteTestFile(path.string(), "head ")); },
       true, WriteRefusal::kNone,
       [](const fs::path& path) { EXPECT_EQ(Text(path), "head lines"); }},
      // A link into another folder is written through and stays a link.
      {"linked.t", false,
       [&](const fs::path& path) {
         ASSERT_TRUE(kor_test::WriteTestFile((other / "kept.t").string(), "old run"));
         // The link's target lies in the other folder; the check expects the text there, with the
         // link itself left in place.
         fs::create_symlink(other / "kept.t", path);
       },
       false, WriteRefusal::kNone,
       [&](const fs::path& path) {
         EXPECT_TRUE(fs::is_symlink(path));
         EXPECT_EQ(Text(other / "kept.t"), "lines");
       }},
      {"dangling.t", false,
       [&](const fs::path& path) { fs::create_symlink(other / "new.t", path); }, false,
       WriteRefusal::kNone,
       [&](const fs::path& path) {
         EXPECT_TRUE(fs::is_symlink(path));
         EXPECT_EQ(Text(other / "new.t"), "lines");
       }},
      {"lonely.t", false, [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       false, WriteRefusal::kFifoNoReader,
       [](const fs::path& path) { EXPECT_EQ(Kind(path), S_IFIFO); }},
      {"read.t", false,
       [&](const fs::path& path) {
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
         // Opening the read end with O_NONBLOCK returns at once without a writer; this open reader
         // is what makes the streamed open succeed, where lonely.t is refused with kFifoNoReader.
         reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
         ASSERT_GE(reader, 0);
       },
       false, WriteRefusal::kNone,
       [&](const fs::path& path) {
         char got[64] = {};
         // With nothing to read, the non-blocking read returns −1, and the string built from it is
         // empty.
         const ssize_t n = read(reader, got, sizeof got);
         EXPECT_EQ(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), "lines");
         EXPECT_EQ(Kind(path), S_IFIFO);
       }},
      {"folder.t", false, [](const fs::path& path) { fs::create_directories(path / "kept"); },
       false, WriteRefusal::kNotRegular,
       [](const fs::path& path) { EXPECT_TRUE(fs::exists(path / "kept")); }},
      {"socket.t", false, [&](const fs::path& path) { socketFd = BindSocket(path); }, false,
       WriteRefusal::kNotRegular, [](const fs::path& path) { EXPECT_EQ(Kind(path), S_IFSOCK); }},
      {"null.t", true,
       [](const fs::path& path) {
         // The check compares the node's device numbers afterwards, showing it is still the same
         // character device and was not replaced by a regular file.
         ASSERT_EQ(mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
       },
       false, WriteRefusal::kNone,
       [](const fs::path& path) {
         struct stat st {};
         ASSERT_EQ(lstat(path.c_str(), &st), 0);
         EXPECT_TRUE(S_ISCHR(st.st_mode));
         EXPECT_EQ(st.st_rdev, makedev(1, 3));
       }},
      {"disk.t", true,
       [&](const fs::path& path) {
         // The block device sits in the other folder and is reached through a link; the refusal
         // must come from the target's kind, and the check shows the device is still there.
         ASSERT_EQ(mknod((other / "disk").c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
         fs::create_symlink(other / "disk", path);
       },
       false, WriteRefusal::kNotRegular,
       [&](const fs::path&) { EXPECT_EQ(Kind(other / "disk"), S_IFBLK); }},
  };
  for (const Case& c : cases) {
    // Skipping by printing rather than GTEST_SKIP lets the remaining cases still run.
    if (c.needsRoot && !root) {
      std::printf("%s skipped: mknod needs root\n", c.name);
      continue;
    }
    const fs::path path = folder / c.name;
    c.plant(path);
    platform::StreamedOpenFailure failure;
    const auto start = std::chrono::steady_clock::now();
    std::FILE* file = platform::OpenStreamedForWriting(path.string(), platform::files::kSignal,
                                                       c.append, &failure);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
    EXPECT_EQ(failure.refusal, c.refusal) << c.name;
    EXPECT_FALSE(failure.heldElsewhere) << c.name;
    // A file comes back exactly when no refusal is reported.
    EXPECT_EQ(file != nullptr, c.refusal == WriteRefusal::kNone) << c.name;
    if (file) {
      EXPECT_EQ(std::fputs("lines", file), 1) << c.name;
      // stdio buffers the text, so a zero from fclose shows it reached the file or the FIFO.
      EXPECT_EQ(std::fclose(file), 0) << c.name;
    }
    c.check(path);
  }
  if (reader >= 0) close(reader);
  if (socketFd >= 0) close(socketFd);
}

// A reader that goes away fails the writes; the process goes on (no SIGPIPE).
TEST(StreamedFile, AReaderThatGoesAwayFailsTheWrites) {
  const fs::path folder = FreshFolder("streamed_reader_gone");
  const fs::path fifo = folder / "wg.t";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Without a reader the streamed open would be refused; opening non-blocking keeps this open from
  // waiting for a writer.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::FILE* file =
      platform::OpenStreamedForWriting(fifo.string(), platform::files::kSignal, false);
  ASSERT_NE(file, nullptr);
  // The only reader goes before anything is flushed; the buffered text is written only at fflush.
  close(reader);
  std::fputs("a line for nobody", file);
  // errno is cleared so that the EPIPE seen below can only come from this flush.
  errno = 0;
  EXPECT_NE(std::fflush(file), 0);
  // Reaching this line shows the broken pipe became an error and not a signal that ends the
  // process.
  EXPECT_EQ(errno, EPIPE);
  std::fclose(file);
}

// A file that another writer holds is neither opened nor cut.
TEST(StreamedFile, AFileHeldElsewhereStaysWhole) {
  const fs::path folder = FreshFolder("streamed_held");
  const fs::path path = folder / "wg.t";
  ASSERT_TRUE(kor_test::WriteTestFile(path.string(), "the other run's lines"));
  // flock locks belong to the open file description, not its access mode, so a read-only
  // descriptor can hold an exclusive lock.
  const int holder = open(path.c_str(), O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  platform::StreamedOpenFailure failure;
  errno = 0;
  EXPECT_EQ(
      platform::OpenStreamedForWriting(path.string(), platform::files::kSignal, false, &failure),
      nullptr);
  EXPECT_TRUE(failure.heldElsewhere);
  // EWOULDBLOCK is what a non-blocking flock reports for a lock held elsewhere, so the open gave
  // up rather than waiting.
  EXPECT_EQ(errno, EWOULDBLOCK);
  // The text is unchanged: the file was not truncated before the lock was tried.
  EXPECT_EQ(Text(path), "the other run's lines");
  close(holder);
}

}  // namespace
