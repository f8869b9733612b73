#include "platform/stall_bounded_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "platform/tests/full_pipe.h"

namespace {

using std::chrono::milliseconds;
using Outcome = platform::StallBoundedWriter::Outcome;

// A connected pair of descriptors: [0] read, [1] written.
struct Channel {
  const char* name;
  bool socket;
};

bool MakeChannel(const Channel& channel, int fds[2]) {
  if (channel.socket) return socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0;
  return pipe2(fds, O_CLOEXEC) == 0;
}

constexpr Channel kChannels[] = {{"pipe", false}, {"socket", true}};

// A reader that takes nothing: the line waits the stall limit and is
// dropped; the next one goes as far as there is room at once, and once the
// reader takes bytes again lines go whole. The shared description keeps
// its flags.
TEST(StallBoundedWriter, ALineForAReaderThatTakesNothingIsDroppedAfterTheLimit) {
  for (const Channel& channel : kChannels) {
    SCOPED_TRACE(channel.name);
    int fds[2];
    ASSERT_TRUE(MakeChannel(channel, fds));
    const int flagsBefore = fcntl(fds[1], F_GETFL);
    ASSERT_GT(kor::test::FillToCapacity(fds[1]), 0u);
    platform::StallBoundedWriter writer(fds[1], milliseconds(300));
    const std::string line = "[kor_vxx] STOPPED at step 1 of 1\n";
    auto first =
        std::async(std::launch::async, [&] { return writer.Write(line.data(), line.size()); });
    // Bounded only so that a writer that blocks for ever fails the test
    // instead of hanging it.
    if (first.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "the write waited on a reader that takes nothing";
      kor::test::DrainNow(fds[0]);
      first.wait();
    } else {
      const platform::StallBoundedWriter::Written written = first.get();
      EXPECT_EQ(written.outcome, Outcome::kDropped);
      EXPECT_EQ(written.taken, 0u);
      EXPECT_TRUE(writer.Stalled());
    }
    EXPECT_EQ(writer.Write(line.data(), line.size()).outcome, Outcome::kDropped);
    EXPECT_EQ(fcntl(fds[1], F_GETFL), flagsBefore);
    // The reader goes on: the stall is over.
    kor::test::DrainNow(fds[0]);
    EXPECT_EQ(writer.Write(line.data(), line.size()).outcome, Outcome::kWhole);
    EXPECT_FALSE(writer.Stalled());
    std::string got(line.size(), '\0');
    EXPECT_EQ(read(fds[0], got.data(), got.size()), static_cast<ssize_t>(line.size()));
    EXPECT_EQ(got, line);
    close(fds[0]);
    close(fds[1]);
  }
}

// A write longer than the room a reader that then stalls left: the bytes
// that found room went, the rest is dropped, and the writer says how many
// went.
TEST(StallBoundedWriter, AWriteCutByAStallSaysWhatWent) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  // One page of room.
  ASSERT_EQ(fcntl(fds[1], F_SETPIPE_SZ, 4096), 4096);
  platform::StallBoundedWriter writer(fds[1], milliseconds(100));
  const std::string text = std::string(5999, 'a') + "\n";
  const platform::StallBoundedWriter::Written written = writer.Write(text.data(), text.size());
  EXPECT_EQ(written.outcome, Outcome::kDropped);
  EXPECT_EQ(written.taken, 4096u);
  EXPECT_EQ(kor::test::DrainNow(fds[0]), text.substr(0, 4096));
  close(fds[0]);
  close(fds[1]);
}

// A reader that takes the bytes slowly gets all of them, however long the
// whole write takes: only a stall counts.
TEST(StallBoundedWriter, AReaderThatTakesSlowlyLosesNothing) {
  for (const Channel& channel : kChannels) {
    SCOPED_TRACE(channel.name);
    int fds[2];
    ASSERT_TRUE(MakeChannel(channel, fds));
    std::string text;
    for (int i = 0; text.size() < 1 << 20; ++i) text += "line " + std::to_string(i) + "\n";
    std::string got;
    std::thread reader([&] {
      // A few bytes a read: the writer meets a full channel again and again.
      char buffer[16];
      for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, static_cast<size_t>(n));
    });
    {
      // The writer may hold the pipe open too: it goes before the end.
      platform::StallBoundedWriter writer(fds[1], std::chrono::seconds(60));
      EXPECT_EQ(writer.Write(text.data(), text.size()).outcome, Outcome::kWhole);
      EXPECT_FALSE(writer.Stalled());
    }
    close(fds[1]);
    reader.join();
    close(fds[0]);
    EXPECT_EQ(got.size(), text.size());
    EXPECT_TRUE(got == text);
  }
}

// A reader that has gone: the write fails at once and the process lives.
TEST(StallBoundedWriter, AReaderThatHasGoneFailsTheWrite) {
  for (const Channel& channel : kChannels) {
    SCOPED_TRACE(channel.name);
    int fds[2];
    ASSERT_TRUE(MakeChannel(channel, fds));
    close(fds[0]);
    platform::StallBoundedWriter writer(fds[1], std::chrono::seconds(60));
    EXPECT_EQ(writer.Write("x\n", 2).outcome, Outcome::kFailed);
    EXPECT_FALSE(writer.Stalled());
    close(fds[1]);
  }
}

}  // namespace
