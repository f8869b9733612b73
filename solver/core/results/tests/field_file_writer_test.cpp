#include "solver/core/results/field_file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/frame_flag.h"
#include "solver/core/results/tests/result_test_support.h"

using namespace kor;
using namespace kor::core;

using result_test::Bytes;
using result_test::FakeClock;
using result_test::RawDouble;
using result_test::ScratchDir;

namespace {

// Header lines as the field-file codec gives them (the writer copies them).
const std::string kHeader =
    "#KOR_GraphicsOutputFieldFile FormVer2.0 2000 \r\n#KORGROFLD_nT 7\r\n#KORGROFLD_Time 1e-11\r\n"
    "#KORGROFLD_Delta 0.001\r\n#KORGROFLD_Xmin 0\r\n#KORGROFLD_Ymin 0\r\n#KORGROFLD_Accuracy 8\r\n"
    "#KORGROFLD_LongUnit mm 0.001\r\n#KORGROFLD_TimeUnit ns 1e-09\r\n#KORGROFLD_nX "
    "3\r\n#KORGROFLD_nY 2";

// Six doubles per node; slot k of node n holds 10*n + k.
std::vector<double> NodeState(int nodes) {
  std::vector<double> state(static_cast<size_t>(nodes) * 6);
  for (int n = 0; n < nodes; ++n)
    for (int k = 0; k < 6; ++k) state[static_cast<size_t>(n) * 6 + k] = 10.0 * n + k;
  return state;
}

void MarkShown(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(platform::MarkFrameShown(fd));
  close(fd);
}

struct FieldFile : ::testing::Test {
  ScratchDir dir;
  std::string path = dir.File("run.ex");
  std::vector<double> state = NodeState(6);
  std::atomic<int32_t> timedOut{0};
  FakeClock clock;
  FieldHandOff handOff = MakeHandOff(true);
  FieldHandOff MakeHandOff(bool wait) {
    FieldHandOff h;
    h.waitForViewer = wait;
    h.clock = &clock;
    h.timedOut = &timedOut;
    return h;
  }
  FieldFrameResult Write() {
    return WriteFieldFile(path, kHeader, state.data() + 2, 6, 3, 2, "", handOff);
  }
};

TEST_F(FieldFile, RawFrameOfSlotK) {
  ASSERT_EQ(Write(), FieldFrameResult::kWritten);
  std::string expected = kHeader + "\r\n";
  for (int n : {0, 1, 2}) expected += RawDouble(10.0 * n + 2);
  expected += "\r\n";
  for (int n : {3, 4, 5}) expected += RawDouble(10.0 * n + 2);
  const std::string bytes = Bytes(path);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(bytes.size(), kHeader.size() + 2 * (2 + 24));
  EXPECT_EQ(platform::ReadFrameFlag(path), platform::FrameFlag::kNew);
  EXPECT_EQ(dir.EntryCount(), 1);  // no temporary file left
}

TEST_F(FieldFile, FormattedFrame) {
  ASSERT_EQ(WriteFieldFile(path, kHeader, state.data() + 1, 6, 3, 2, "%7.2f", handOff),
            FieldFrameResult::kWritten);
  EXPECT_EQ(Bytes(path), kHeader + "\r\n   1.00  11.00  21.00\r\n  31.00  41.00  51.00");
}

TEST_F(FieldFile, EveryFrameArrivesNew) {
  handOff.waitForViewer = false;
  Write();
  MarkShown(path);
  EXPECT_EQ(platform::ReadFrameFlag(path), platform::FrameFlag::kShown);
  Write();
  EXPECT_EQ(platform::ReadFrameFlag(path), platform::FrameFlag::kNew);
}

TEST_F(FieldFile, NoWaitInBatchModeOrWhenSwitchedOff) {
  Write();  // pending from now on
  handOff.waitForViewer = false;
  Write();
  EXPECT_EQ(clock.sleeps(), 0);
  handOff.waitForViewer = true;
  handOff.keepWaiting = [] { return false; };  // synchronisation, output or running switched off
  Write();
  EXPECT_EQ(clock.sleeps(), 0);
  EXPECT_EQ(timedOut.load(), 0);
}

// The time-out: the first unanswered frame waits 500 x 50 ms, the following
// frames do not wait until the viewer takes one again.
TEST_F(FieldFile, TimeOutAndRecovery) {
  Write();
  EXPECT_EQ(clock.sleeps(), 0);  // nothing pending before the first frame
  Write();
  EXPECT_EQ(clock.sleeps(), 500);
  EXPECT_EQ(clock.NowMs() - 1000, 25000);
  EXPECT_EQ(timedOut.load(), 1);
  Write();
  EXPECT_EQ(clock.sleeps(), 500);  // still pending: written without waiting
  MarkShown(path);
  Write();  // taken: the flag is cleared, nothing to wait for
  EXPECT_EQ(clock.sleeps(), 500);
  EXPECT_EQ(timedOut.load(), 0);
  Write();  // unanswered again: a full wait
  EXPECT_EQ(clock.sleeps(), 1000);
  EXPECT_EQ(timedOut.load(), 1);
}

TEST_F(FieldFile, AnotherCalculationsTimeOutEndsTheWait) {
  Write();
  clock.onSleep = [&](int count) {
    if (count == 3) timedOut.store(1);
  };
  Write();
  EXPECT_EQ(clock.sleeps(), 3);
}

TEST_F(FieldFile, FrameWrittenCallbackAndFailedFrame) {
  int frames = 0;
  handOff.frameWritten = [&] { ++frames; };
  Write();
  Write();  // waits and times out, then writes
  EXPECT_EQ(frames, 2);
  const int before = clock.sleeps();
  std::string failure;
  EXPECT_EQ(
      WriteFieldFile(dir.File("no/run.ex"), kHeader, state.data(), 6, 3, 2, "", handOff, &failure),
      FieldFrameResult::kFailed);
  // A missing folder does not come by waiting: no second attempt.
  EXPECT_EQ(clock.sleeps() - before, 0);
  EXPECT_EQ(failure, std::strerror(ENOENT));
  EXPECT_EQ(frames, 2);
}

// A fake viewer on another thread takes every frame: reads it whole, checks
// it, and sets the flag on the descriptor it read from. The solver's waits
// end when it does; the sleeps of the clock hand the turn to the viewer.
TEST_F(FieldFile, ViewerThreadTakesEveryFrame) {
  constexpr int kFrames = 20;
  std::mutex m;
  std::condition_variable cv;
  int taken = 0;
  bool bad = false;
  std::atomic<bool> stop{false};
  clock.onSleep = [&](int) {
    std::unique_lock<std::mutex> lock(m);
    cv.wait_for(lock, std::chrono::seconds(20), [&] { return !IsFieldFilePending(path); });
  };
  std::thread viewer([&] {
    while (!stop.load()) {
      if (platform::ReadFrameFlag(path) != platform::FrameFlag::kNew) {
        std::this_thread::yield();
        continue;
      }
      int fd = open(path.c_str(), O_RDONLY);
      if (fd < 0) continue;
      std::string bytes(4096, '\0');
      ssize_t n = read(fd, bytes.data(), bytes.size());
      bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
      std::lock_guard<std::mutex> lock(m);
      const double first = static_cast<double>(taken);
      if (bytes.size() != kHeader.size() + 52 ||
          bytes.compare(kHeader.size() + 2, 8, RawDouble(first)) != 0) {
        bad = true;
      }
      ++taken;
      platform::MarkFrameShown(fd);
      close(fd);
      cv.notify_all();
    }
  });
  std::vector<double> values(6);
  for (int frame = 0; frame < kFrames; ++frame) {
    values[0] = frame;
    ASSERT_EQ(WriteFieldFile(path, kHeader, values.data(), 1, 3, 2, "", handOff),
              FieldFrameResult::kWritten);
  }
  {
    std::unique_lock<std::mutex> lock(m);
    cv.wait_for(lock, std::chrono::seconds(20), [&] { return taken == kFrames; });
  }
  stop = true;
  viewer.join();
  EXPECT_EQ(taken, kFrames);
  EXPECT_FALSE(bad);
  EXPECT_EQ(timedOut.load(), 0);
}

}  // namespace
