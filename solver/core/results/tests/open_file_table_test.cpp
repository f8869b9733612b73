/*
 * Tests the table of open output files and the retrying open under it. OpenFileTable keeps up to
 * 16 entries, each keyed by path and owner pointer. Open registers a file, while Find, Flush and
 * Close act only on the owner's own entry. OpenFileRetry retries through a clock while another
 * writer holds the file, and stops early when the clock reports a stop. FakeClock counts the
 * sleeps, so the waits are checked without real time passing. FormatOpenFileError turns an errno
 * into the user text checked at the end.
 */
#include "solver/core/results/open_file_table.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <future>

#include "solver/core/results/tests/result_test_support.h"

using namespace kor;
using namespace kor::core;

using result_test::Bytes;
using result_test::FakeClock;
using result_test::ScratchDir;

namespace {

// This suffix is shared by the busy cases: EACCES, EBUSY and a lock wait that timed out.
const char kBusyText[] =
    ": the file is used by another program (another calculation with the same FILE?) or is "
    "read-only";

TEST(OpenFileTable, SixteenSlotsThenTooManyCalculations) {
  ScratchDir dir;
  OpenFileTable table;
  FakeClock clock;
  int owners[17] = {};
  std::string text;
  for (int i = 0; i < 16; ++i) {
    ASSERT_NE(table.Open(dir.File("s" + std::to_string(i) + ".t"), "w", &owners[i], text, clock),
              nullptr)
        << i;
  }
  EXPECT_EQ(table.InUseCount(), 16);
  const std::string extra = dir.File("s16.t");
  // A full table refuses the 17th file before creating it, and the count stays at 16.
  EXPECT_EQ(table.Open(extra, "w", &owners[16], text, clock), nullptr);
  EXPECT_EQ(text, "Can't open file " + extra + ": too many calculations at once");
  // The full table touched nothing: the 17th file was never created.
  EXPECT_FALSE(std::filesystem::exists(extra));
  EXPECT_EQ(table.InUseCount(), 16);

  table.Close(dir.File("s3.t"), &owners[3]);
  // Closing s3.t freed its slot, so the same 17th open now succeeds and the table is full again.
  EXPECT_NE(table.Open(extra, "w", &owners[16], text, clock), nullptr);
  EXPECT_EQ(table.InUseCount(), 16);
}

TEST(OpenFileTable, UnregisteredPathsAreIgnored) {
  OpenFileTable table;
  int owner = 0;
  EXPECT_EQ(table.Find("/nowhere/x.t", &owner), nullptr);
  // Flush and Close on a path that is not registered do nothing and leave the table empty.
  table.Flush("/nowhere/x.t", &owner);
  table.Close("/nowhere/x.t", &owner);
  EXPECT_EQ(table.InUseCount(), 0);
}

TEST(OpenFileTable, EntriesBelongToTheirOwner) {
  ScratchDir dir;
  OpenFileTable table;
  FakeClock clock;
  int a = 0, b = 0;
  std::string text;
  const std::string path = dir.File("a.t");
  std::FILE* file = table.Open(path, "w", &a, text, clock);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(table.Find(path, &a), file);
  // Entries are matched by owner pointer as well as path, so owner b neither finds nor closes
  // owner a's file.
  EXPECT_EQ(table.Find(path, &b), nullptr);
  table.Close(path, &b);  // not b's entry: stays open
  EXPECT_EQ(table.Find(path, &a), file);
  // Reopening by the same owner replaces its own entry.
  std::FILE* again = table.Open(path, "w", &a, text, clock);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(table.InUseCount(), 1);
  EXPECT_EQ(table.Find(path, &a), again);
}

TEST(OpenFileTable, SecondWriterOfAPathWaitsTwentySecondsAndFails) {
  ScratchDir dir;
  OpenFileTable table;
  int first = 0, second = 0;
  std::string text;
  const std::string path = dir.File("same.t");
  FakeClock clock;
  std::FILE* file = table.Open(path, "w", &first, text, clock);
  ASSERT_NE(file, nullptr);
  std::fputs("first line", file);
  std::fflush(file);

  FakeClock waiting;
  // The second owner's open of the same path is refused after the full wait.
  EXPECT_EQ(table.Open(path, "w", &second, text, waiting), nullptr);
  EXPECT_EQ(text, "Can't open file " + path + kBusyText);
  // Retried every 10 ms until more than 19999 ms had passed.
  EXPECT_EQ(waiting.sleeps(), 2000);
  // Locked before truncating: the first writer's data is intact.
  EXPECT_EQ(Bytes(path), "first line");
  std::fputs(" and more", file);
  // Closing flushes and releases the file, and the first writer's later text follows its earlier
  // text intact.
  table.Close(path, &first);
  EXPECT_EQ(Bytes(path), "first line and more");
}

TEST(OpenFileTable, WriterOfAnotherProgramIsWaitedFor) {
  ScratchDir dir;
  const std::string path = dir.File("held.t");
  int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0666);
  ASSERT_GE(fd, 0);
  // The lock is held through a separate descriptor, so the retrying open below conflicts with it
  // as if another program held the file.
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  FakeClock clock;
  clock.onSleep = [&](int count) {
    if (count == 7) close(fd);  // the other program lets go
  };
  int err = 0;
  std::FILE* file = OpenFileRetry(path, "a", &err, clock);
  ASSERT_NE(file, nullptr);
  // The lock is released during the 7th sleep, so the open succeeds on the next try, after exactly
  // 7 sleeps.
  EXPECT_EQ(clock.sleeps(), 7);
  std::fclose(file);
}

// A stop request ends the wait for a file another writer holds at the next
// try: the file is not truncated when the holder lets go afterwards, and a
// calculation stopped before its open does not create the file.
TEST(OpenFileTable, AStopEndsTheWaitWithoutTouchingTheFile) {
  ScratchDir dir;
  OpenFileTable table;
  int first = 0, second = 0;
  std::string text;
  const std::string path = dir.File("held.t");
  FakeClock clock;
  std::FILE* file = table.Open(path, "w", &first, text, clock);
  ASSERT_NE(file, nullptr);
  std::fputs("finished run", file);
  std::fflush(file);

  FakeClock waiting;
  waiting.onSleep = [&](int count) {
    if (count == 5) {
      waiting.stop = true;
      // The stop is seen before the next try, so the file is not opened and truncated even though
      // it is free by then.
      table.Close(path, &first);  // the holder lets go right after the stop
    }
  };
  EXPECT_EQ(table.Open(path, "w", &second, text, waiting), nullptr);
  EXPECT_EQ(waiting.sleeps(), 5);
  EXPECT_EQ(Bytes(path), "finished run");
  // The first owner closed its entry and the refused second open registered nothing, so the table
  // is empty.
  EXPECT_EQ(table.InUseCount(), 0);

  const std::string absent = dir.File("absent.t");
  FakeClock stopped;
  stopped.stop = true;
  int err = 0;
  EXPECT_EQ(OpenFileRetry(absent, "w", &err, stopped), nullptr);
  // With the stop set from the start, the open gives up before its first try, with ECANCELED and
  // without creating the file.
  EXPECT_EQ(err, ECANCELED);
  EXPECT_FALSE(std::filesystem::exists(absent));
}

// The clock of a calculation's waits: its running flag cleared is the stop.
TEST(OpenFileTable, TheCalculationsClockStopsWithItsRunningFlag) {
  std::atomic<int> running{1};
  StoppableRetryClock clock(running);
  EXPECT_FALSE(clock.StopRequested());
  running = 0;
  // The clock reads the atomic on each call, so clearing the flag later is seen at the next check.
  EXPECT_TRUE(clock.StopRequested());
}

TEST(OpenFileTable, OtherFailuresReturnAtOnce) {
  ScratchDir dir;
  FakeClock clock;
  int err = 0;
  EXPECT_EQ(OpenFileRetry(dir.File("missing/x.t"), "w", &err, clock), nullptr);
  // ENOENT is not retried, for writing or reading alike, so no sleep is counted.
  EXPECT_EQ(err, ENOENT);
  EXPECT_EQ(OpenFileRetry(dir.File("missing/x.t"), "rb", &err, clock), nullptr);
  EXPECT_EQ(err, ENOENT);
  EXPECT_EQ(clock.sleeps(), 0);
}

// A reading goes by the readers' rule: a FIFO with no writer (or a folder)
// is refused at once, never waited on.
TEST(OpenFileTable, AReadingRefusesAFifoAtOnce) {
  ScratchDir dir;
  const std::string fifo = dir.File("pipe.t");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("folder.t"));
  for (const std::string& path : {fifo, dir.File("folder.t")}) {
    SCOPED_TRACE(path);
    FakeClock clock;
    // The open runs on another thread, so a blocking open would show up as a time-out here rather
    // than hanging the test.
    auto opening = std::async(std::launch::async, [&] {
      int err = 0;
      platform::WriteRefusal refusal = platform::WriteRefusal::kNone;
      std::FILE* file = OpenFileRetry(path, "rb", &err, clock, &refusal);
      if (file) std::fclose(file);
      return file == nullptr && refusal == platform::WriteRefusal::kNotRegular;
    });
    if (opening.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      // Let a blocked open go, so that the test ends.
      const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      ADD_FAILURE() << "the open waited for a writer";
      opening.wait();
      if (writer >= 0) close(writer);
      continue;
    }
    EXPECT_TRUE(opening.get());
    // The refusal came on the first try, without any retry sleep.
    EXPECT_EQ(clock.sleeps(), 0);
  }
}

TEST(OpenFileTable, AppendKeepsContentAndReadShares) {
  ScratchDir dir;
  const std::string path = dir.File("f.t");
  FakeClock clock;
  std::FILE* w = OpenFileRetry(path, "w", nullptr, clock);
  ASSERT_NE(w, nullptr);
  std::fputs("abc", w);
  std::fclose(w);
  std::FILE* a = OpenFileRetry(path, "a", nullptr, clock);
  ASSERT_NE(a, nullptr);
  std::fputs("def", a);
  std::fclose(a);
  // "w" created the file and "a" kept its content, appending after it.
  EXPECT_EQ(Bytes(path), "abcdef");
  std::FILE* r1 = OpenFileRetry(path, "rb", nullptr, clock);
  // Two readers can have the same file open at the same time.
  std::FILE* r2 = OpenFileRetry(path, "rb", nullptr, clock);
  EXPECT_NE(r1, nullptr);
  EXPECT_NE(r2, nullptr);
  std::fclose(r1);
  std::fclose(r2);
}

TEST(OpenFileTable, ErrorTexts) {
  const std::string p259 = "/" + std::string(258, 'a');
  // p259 is 259 characters and passes as a normal path; p260 is 260 characters and gets the length
  // message.
  const std::string p260 = "/" + std::string(259, 'a');
  struct Case {
    std::string path;
    int err;
    std::string text;
  } cases[] = {
      {"/x/y.t", EACCES, "Can't open file /x/y.t" + std::string(kBusyText)},
      {"/x/y.t", EBUSY, "Can't open file /x/y.t" + std::string(kBusyText)},
      {"/x/y.t", ENOENT, "Can't open file /x/y.t: no such folder"},
      {"/x/y.t", EISDIR, "Can't open file /x/y.t: Is a directory"},
      {p259, ENOENT, "Can't open file " + p259 + ": no such folder"},
      {p260, ENOENT,
       "Can't open file " + p260 + ": the path is 260 characters long, at most 259 are supported"},
  };
  // ENOENT is reported as a missing folder, while other codes such as EISDIR use the system's own
  // error text.
  for (const Case& c : cases) EXPECT_EQ(FormatOpenFileError(c.path, c.err), c.text) << c.err;
}

}  // namespace
