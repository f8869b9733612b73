#include "platform/console_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/tests/full_pipe.h"

namespace {

using std::chrono::milliseconds;

// A pipe of one page whose reader the test plays: [0] read, [1] written.
class OnePagePipe {
 public:
  OnePagePipe() {
    EXPECT_EQ(pipe2(fds_, O_CLOEXEC), 0);
    EXPECT_EQ(fcntl(fds_[1], F_SETPIPE_SZ, kPage), kPage);
  }
  ~OnePagePipe() {
    close(fds_[0]);
    close(fds_[1]);
  }
  OnePagePipe(const OnePagePipe&) = delete;
  OnePagePipe& operator=(const OnePagePipe&) = delete;

  static constexpr int kPage = 4096;
  int readEnd() const { return fds_[0]; }
  int writeEnd() const { return fds_[1]; }
  // The reader stalls with the pipe full.
  void Fill() { kor::test::FillToCapacity(fds_[1]); }
  // The reader takes everything there is; what it got, the filling left out.
  std::string Read() {
    std::string text = kor::test::DrainNow(fds_[0]);
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return text;
  }

 private:
  int fds_[2] = {-1, -1};
};

std::string Note(int count) {
  return count == 1 ? "(1 console line was dropped while the console was not read)\n"
                    : "(" + std::to_string(count) +
                          " console lines were dropped while the console was not read)\n";
}

// What the reader does between the program's writes.
enum class Act { kWrite, kFill, kRead };
struct Step {
  Act act;
  std::string text = {};  // kWrite: the lines of one call
  int times = 1;          // kWrite: the same call so many times
};

// Lines written while the reader stalls are dropped and counted; the first
// lines that get through after are preceded by the count in one line.
TEST(ConsoleStream, TheLinesDroppedAreCountedBeforeTheNextLineThatGoes) {
  const std::string longLine = std::string(5999, 'x') + "\n";
  // What of a line of 4090 b's goes after the note of one line in a page.
  const std::string cutAfterNote = Note(1) + std::string(OnePagePipe::kPage - Note(1).size(), 'b');
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string got;  // everything the reader got
  } cases[] = {
      {"a reader that never stalls", {{Act::kWrite, "a\n"}, {Act::kWrite, "b\n"}}, "a\nb\n"},
      {"one line dropped",
       {{Act::kFill}, {Act::kWrite, "a\n"}, {Act::kRead}, {Act::kWrite, "b\n"}},
       Note(1) + "b\n"},
      {"twelve lines dropped",
       {{Act::kFill}, {Act::kWrite, "a\n", 12}, {Act::kRead}, {Act::kWrite, "m\n"}},
       Note(12) + "m\n"},
      {"each line of a call counts",
       {{Act::kFill}, {Act::kWrite, "a\nb\nc\n"}, {Act::kRead}, {Act::kWrite, "d\n"}},
       Note(3) + "d\n"},
      {"the count is said once",
       {{Act::kFill},
        {Act::kWrite, "a\n"},
        {Act::kRead},
        {Act::kWrite, "b\n"},
        {Act::kWrite, "c\n"}},
       Note(1) + "b\nc\n"},
      {"lines that went before the stall do not count",
       {{Act::kWrite, "a\n"},
        {Act::kFill},
        {Act::kWrite, "b\n"},
        {Act::kRead},
        {Act::kWrite, "c\n"}},
       "a\n" + Note(1) + "c\n"},
      {"a reader that stalls twice",
       {{Act::kFill},
        {Act::kWrite, "a\n"},
        {Act::kRead},
        {Act::kWrite, "b\n"},
        {Act::kFill},
        {Act::kWrite, "c\n", 2},
        {Act::kRead},
        {Act::kWrite, "d\n"}},
       Note(1) + "b\n" + Note(2) + "d\n"},
      {"a line cut by the stall is ended before the note",
       {{Act::kWrite, longLine}, {Act::kRead}, {Act::kWrite, "b\n"}},
       longLine.substr(0, OnePagePipe::kPage) + "\n" + Note(1) + "b\n"},
      {"a note that went whole is not said again: only the line it cut counts",
       {{Act::kFill},
        {Act::kWrite, "a\n"},
        {Act::kRead},
        {Act::kWrite, std::string(4090, 'b') + "\n"},
        {Act::kRead},
        {Act::kWrite, "c\n"}},
       cutAfterNote + "\n" + Note(1) + "c\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnePagePipe pipe;
    platform::ConsoleStream stream(pipe.writeEnd(), milliseconds(100));
    std::string got;
    for (const Step& step : c.steps) {
      switch (step.act) {
        case Act::kWrite:
          for (int i = 0; i < step.times; ++i) stream.Write(step.text);
          break;
        case Act::kFill:
          pipe.Fill();
          break;
        case Act::kRead:
          got += pipe.Read();
          break;
      }
    }
    got += pipe.Read();
    EXPECT_EQ(got, c.got);
  }
}

// Threads that write at once: the lines dropped by all of them are counted
// together, and the count goes before one whole line of one of them.
TEST(ConsoleStream, ThreadsShareTheCountAndNeverTearTheNoteFromItsLine) {
  constexpr int kThreads = 4, kLines = 100;
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  platform::ConsoleStream stream(fds[1], milliseconds(100));
  const auto writeFromThreads = [&](const std::string& round) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kLines; ++i)
          stream.Write(round + " thread " + std::to_string(t) + " line " + std::to_string(i) +
                       "\n");
      });
    }
    for (std::thread& thread : threads) thread.join();
  };
  kor::test::FillToCapacity(fds[1]);
  writeFromThreads("dropped");
  kor::test::DrainNow(fds[0]);
  // Every line of this round finds room.
  writeFromThreads("kept");
  const std::string got = kor::test::DrainNow(fds[0]);
  ASSERT_EQ(got.rfind(Note(kThreads * kLines), 0), 0u) << got.substr(0, 200);
  std::vector<int> next(kThreads, 0);
  size_t at = Note(kThreads * kLines).size();
  for (size_t end; (end = got.find('\n', at)) != std::string::npos; at = end + 1) {
    int thread = -1, line = -1;
    const std::string text = got.substr(at, end - at);
    ASSERT_EQ(sscanf(text.c_str(), "kept thread %d line %d", &thread, &line), 2) << text;
    ASSERT_TRUE(thread >= 0 && thread < kThreads) << text;
    EXPECT_EQ(line, next[thread]++) << text;
  }
  EXPECT_EQ(at, got.size());
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines) << "thread " << t;
  close(fds[0]);
  close(fds[1]);
}

// Another file put in the descriptor's place (dup2) is written from then
// on, and the lines dropped on the first are not said there.
TEST(ConsoleStream, AnotherFileInThePlaceHasACountOfItsOwn) {
  int stalled[2], other[2];
  ASSERT_EQ(pipe2(stalled, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(other, O_CLOEXEC), 0);
  const int console = fcntl(stalled[1], F_DUPFD_CLOEXEC, 0);
  ASSERT_GE(console, 0);
  platform::ConsoleStream stream(console, milliseconds(100));
  kor::test::FillToCapacity(stalled[1]);
  stream.Write("a\n");
  ASSERT_EQ(dup3(other[1], console, O_CLOEXEC), console);
  stream.Write("b\n");
  EXPECT_EQ(kor::test::DrainNow(other[0]), "b\n");
  for (int fd : {stalled[0], stalled[1], other[0], other[1], console}) close(fd);
}

}  // namespace
