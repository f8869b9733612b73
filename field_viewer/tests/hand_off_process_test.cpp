// The frame hand-off between two processes: a child publishes numbered
// frames with the solver's field-file writer while this process follows
// them the way a field view does, polling every 50 ms.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "field_viewer/field_frame_follower.h"
#include "field_viewer/tests/hand_off_test_support.h"
#include "field_viewer/tests/viewer_test_files.h"
#include "platform/frame_flag.h"

using namespace kor;

namespace {

using viewer_test::RecordingView;

constexpr int kFrames = 100;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Starts the child that publishes frames 0 .. kFrames - 1; synchronised, it
// waits before each frame until the previous one has been shown.
pid_t StartPublisher(const std::string& path, bool synchronised) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  std::atomic<int32_t> timedOut{0};
  FieldHandOff handOff;
  handOff.waitForViewer = synchronised;
  handOff.timedOut = &timedOut;
  int written = 0;
  for (int nT = 0; nT < kFrames; ++nT) {
    if (viewer_test::PublishFrame(path, nT, handOff) == FieldFrameResult::kWritten) ++written;
  }
  _exit(written == kFrames && timedOut.load() == 0 ? 0 : 1);
}

struct FollowResult {
  std::vector<int> seen;
  bool childOk = false;
  platform::FrameFlag finalFlag = platform::FrameFlag::kMissing;
};

// Follows the file until the child has ended and its last frame is shown,
// or a minute has passed.
FollowResult Follow(const std::string& path, bool synchronised) {
  std::remove(path.c_str());
  COrnavuDoc doc;
  doc.SetPathName(path);
  RecordingView view(doc);
  FieldViewSteps steps(doc, view);
  FieldFrameFollower follower;
  follower.AddView(steps, NowMs());
  const pid_t child = StartPublisher(path, synchronised);
  FollowResult result;
  bool childDone = false;
  const int64_t deadline = NowMs() + 60000;
  while (NowMs() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kFrameTimerMs));
    follower.Tick(NowMs());
    int status = 0;
    if (!childDone && waitpid(child, &status, WNOHANG) == child) {
      childDone = true;
      result.childOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (childDone && doc.IsFrameConsumed()) break;
  }
  if (!childDone) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  result.seen = view.seen;
  result.finalFlag = platform::ReadFrameFlag(path);
  follower.RemoveView(steps);
  return result;
}

TEST(HandOffProcess, SynchronisedEveryFrameIsSeenOnceInOrder) {
  const FollowResult r = Follow(viewer_test::ScratchPath("synchronised.ex"), true);
  EXPECT_TRUE(r.childOk);
  ASSERT_EQ(r.seen.size(), static_cast<size_t>(kFrames));
  for (int nT = 0; nT < kFrames; ++nT) EXPECT_EQ(r.seen[nT], nT);
  EXPECT_EQ(r.finalFlag, platform::FrameFlag::kShown);
}

TEST(HandOffProcess, WithoutSynchronisationTheLastFrameEndsShown) {
  const FollowResult r = Follow(viewer_test::ScratchPath("unsynchronised.ex"), false);
  EXPECT_TRUE(r.childOk);
  ASSERT_FALSE(r.seen.empty());
  for (size_t k = 1; k < r.seen.size(); ++k) EXPECT_LT(r.seen[k - 1], r.seen[k]);
  EXPECT_EQ(r.seen.back(), kFrames - 1);
  EXPECT_EQ(r.finalFlag, platform::FrameFlag::kShown);
}

}  // namespace
