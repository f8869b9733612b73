// The viewer's side of the frame hand-off within one process: counts,
// marks on the frame's descriptor, the error back-off.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "field_viewer/field_frame_follower.h"
#include "field_viewer/raw_frame_layout.h"
#include "field_viewer/tests/hand_off_test_support.h"
#include "field_viewer/tests/viewer_test_files.h"
#include "platform/frame_flag.h"

using namespace kor;

namespace {

using platform::FrameFlag;
using platform::ReadFrameFlag;
using viewer_test::PublishFrame;
using viewer_test::RecordingView;

class HandOff : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = viewer_test::ScratchPath(
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ex");
    std::remove(path_.c_str());
    doc_ = std::make_unique<COrnavuDoc>();
    doc_->SetPathName(path_);
  }
  std::string path_;
  std::unique_ptr<COrnavuDoc> doc_;
};

TEST_F(HandOff, TwoViewsMarkTheFrameOnlyWhenBothHaveReadIt) {
  RecordingView a(*doc_), b(*doc_);
  FieldViewSteps stepsA(*doc_, a), stepsB(*doc_, b);
  PublishFrame(path_, 1);
  ASSERT_EQ(ReadFrameFlag(path_), FrameFlag::kNew);
  // The first view reads the new frame before it is counted: shown at once.
  stepsA.InitialUpdate();
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kShown);
  stepsB.InitialUpdate();
  EXPECT_EQ(doc_->GetViewCount(), 2);
  EXPECT_EQ(doc_->GetPendingCount(), 2);

  PublishFrame(path_, 2);
  EXPECT_EQ(stepsA.UpdateStep(), UpdateOutcome::kShown);
  EXPECT_EQ(doc_->GetPendingCount(), 1);
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kNew);
  EXPECT_EQ(stepsB.UpdateStep(), UpdateOutcome::kShown);
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kShown);
  EXPECT_EQ(doc_->GetPendingCount(), 2);
  EXPECT_EQ(stepsA.UpdateStep(), UpdateOutcome::kNothingNew);
  EXPECT_EQ(a.seen.back(), 2);
  EXPECT_EQ(b.seen.back(), 2);

  // One view has read frame 3 when the other closes: one view is left to
  // show it.
  PublishFrame(path_, 3);
  stepsA.UpdateStep();
  EXPECT_EQ(doc_->GetPendingCount(), 1);
  stepsB.Close();
  EXPECT_EQ(doc_->GetViewCount(), 1);
  EXPECT_EQ(doc_->GetPendingCount(), 1);
  stepsB.Close();
  EXPECT_EQ(doc_->GetViewCount(), 1);
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kNew);
  stepsA.UpdateStep();
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kShown);
  EXPECT_EQ(doc_->GetPendingCount(), 1);
}

TEST_F(HandOff, TheMarkGoesToTheFrameThatWasRead) {
  RecordingView a(*doc_);
  FieldViewSteps steps(*doc_, a);
  steps.InitialUpdate();
  PublishFrame(path_, 1);
  doc_->OpenFieldFile();
  // A newer frame arrives between the reading and the mark.
  PublishFrame(path_, 2);
  doc_->MarkFrameConsumed();
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kNew);
  steps.UpdateStep();
  EXPECT_EQ(a.seen.back(), 2);
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kShown);
}

TEST_F(HandOff, ABadFrameIsReadOnceUnmarkedAndTheLastPictureStays) {
  RecordingView a(*doc_);
  FieldViewSteps steps(*doc_, a);
  PublishFrame(path_, 5);
  steps.InitialUpdate();
  const int freed = a.scenesFreed;
  const size_t built = a.seen.size();
  // A frame with a broken header, renamed in like every frame.
  const std::string temporary = path_ + ".part";
  viewer_test::WriteBytes(temporary, "#KOR_GraphicsOutputFieldFile broken\r\n");
  ASSERT_EQ(std::rename(temporary.c_str(), path_.c_str()), 0);
  ASSERT_EQ(ReadFrameFlag(path_), FrameFlag::kNew);
  const int draws = a.draws;
  EXPECT_EQ(steps.UpdateStep(), UpdateOutcome::kNothingNew);
  EXPECT_EQ(doc_->GetError().GetText(), "bad data file");
  EXPECT_EQ(a.scenesFreed, freed);
  EXPECT_EQ(a.seen.size(), built);
  EXPECT_EQ(a.draws, draws);
  EXPECT_FALSE(a.error.IsError());
  // Its header is no field frame's: its mode stays, and it is not read on
  // every tick.
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kNew);
  EXPECT_TRUE(doc_->IsFrameConsumed());
  PublishFrame(path_, 6);
  steps.UpdateStep();
  EXPECT_EQ(a.seen.back(), 6);
}

// A frame of text rows (a solver set to a text field format) is refused:
// the view tells why and keeps its picture, the frame counts as shown so
// the solver goes on, and its next raw frame is drawn. Opened first, the
// frame of text is the view's error screen.
TEST_F(HandOff, AFrameOfTextIsToldAndTheFollowingGoesOn) {
  RecordingView a(*doc_);
  FieldViewSteps steps(*doc_, a);
  PublishFrame(path_, 5);
  steps.InitialUpdate();
  const int freed = a.scenesFreed;
  const int draws = a.draws;
  ASSERT_EQ(PublishFrame(path_, 6, {}, "%12.5e"), FieldFrameResult::kWritten);
  EXPECT_EQ(steps.UpdateStep(), UpdateOutcome::kNothingNew);
  EXPECT_EQ(a.refusals, std::vector<std::string>{kFrameRowsNotRawText});
  EXPECT_EQ(a.scenesFreed, freed);
  EXPECT_EQ(a.draws, draws);
  EXPECT_EQ(a.seen.back(), 5);
  EXPECT_FALSE(a.error.IsError());
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kShown);
  PublishFrame(path_, 7);
  EXPECT_EQ(steps.UpdateStep(), UpdateOutcome::kShown);
  EXPECT_EQ(a.seen.back(), 7);
  EXPECT_EQ(a.refusals.size(), 1u);

  COrnavuDoc other;
  other.SetPathName(path_);
  RecordingView b(other);
  FieldViewSteps first(other, b);
  PublishFrame(path_, 8, {}, "%12.5e");
  first.InitialUpdate();
  EXPECT_EQ(b.error.GetText(), kFrameRowsNotRawText);
  EXPECT_TRUE(b.seen.empty());
  EXPECT_TRUE(b.refusals.empty());
}

// A frame whose header reads as a field frame's but gives a grid the file
// does not hold, or values no grid has, is refused as a frame of text is:
// the view tells why and keeps its picture, the frame counts as shown so the
// solver goes on, and the next good frame is drawn.
TEST_F(HandOff, AFrameWhoseGridDoesNotFitTheFileIsTold) {
  struct Case {
    const char* name;
    std::function<void(viewer_test::FieldHeaderLines&)> edit;
    std::string told;
  };
  using Lines = viewer_test::FieldHeaderLines;
  const Case cases[] = {
      {"nX 100000", [](Lines& h) { h.nX = "100000"; },
       "bad data file: nX = 100000, nY = 3, accuracy 8 need 2400004 bytes after the header, the "
       "file has 100"},
      {"nX 5", [](Lines& h) { h.nX = "5"; },
       "bad data file: nX = 5, nY = 3, accuracy 8 need 124 bytes after the header, the file has "
       "100"},
      {"nY 4", [](Lines& h) { h.nY = "4"; },
       "bad data file: nX = 4, nY = 4, accuracy 8 need 134 bytes after the header, the file has "
       "100"},
      {"nX 0", [](Lines& h) { h.nX = "0"; }, "bad data file nX = 0 < 2"},
      {"nY -3", [](Lines& h) { h.nY = "-3"; }, "bad data file nY = -3 < 2"},
      {"nX and nY 100000", [](Lines& h) { h.nX = h.nY = "100000"; },
       "bad data file nX*nY = 10000000000 too big"},
      {"Accuracy 5", [](Lines& h) { h.accuracy = "5"; },
       "abnormal accuracy [5], but must be 4 or 8"},
      {"Delta 0", [](Lines& h) { h.delta = "0"; }, "bad data file Delta = 0"},
  };
  RecordingView a(*doc_);
  FieldViewSteps steps(*doc_, a);
  PublishFrame(path_, 5);
  steps.InitialUpdate();
  ASSERT_EQ(a.seen.back(), 5);
  int next = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines header;
    header.nX = std::to_string(viewer_test::kFrameNX);
    header.nY = std::to_string(viewer_test::kFrameNY);
    header.nT = std::to_string(next);
    c.edit(header);
    // Renamed in like every frame, its rows those of the good 4 x 3 grid.
    const std::string temporary = path_ + ".part";
    viewer_test::WriteBytes(
        temporary, viewer_test::FieldHeader(header) +
                       viewer_test::GridRows(viewer_test::kFrameNX, viewer_test::kFrameNY, 8,
                                             viewer_test::Pattern));
    ASSERT_EQ(std::rename(temporary.c_str(), path_.c_str()), 0);
    ASSERT_EQ(ReadFrameFlag(path_), FrameFlag::kNew);
    const int freed = a.scenesFreed;
    const int draws = a.draws;
    a.refusals.clear();
    EXPECT_EQ(steps.UpdateStep(), UpdateOutcome::kNothingNew);
    EXPECT_EQ(a.refusals, std::vector<std::string>{c.told});
    EXPECT_EQ(a.scenesFreed, freed);
    EXPECT_EQ(a.draws, draws);
    EXPECT_EQ(a.seen.back(), next - 1) << "the last picture stays";
    EXPECT_FALSE(a.error.IsError());
    EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kShown) << "the solver goes on";
    // Told once: the ticks that follow read nothing.
    EXPECT_EQ(steps.UpdateStep(), UpdateOutcome::kNothingNew);
    EXPECT_EQ(a.refusals.size(), 1u);
    PublishFrame(path_, ++next);
    EXPECT_EQ(steps.UpdateStep(), UpdateOutcome::kShown);
    EXPECT_EQ(a.seen.back(), next);
    ++next;
  }
}

TEST_F(HandOff, AMissingFileIsTriedAgainAndCountsTwice) {
  RecordingView a(*doc_), b(*doc_);
  FieldViewSteps stepsA(*doc_, a), stepsB(*doc_, b);
  PublishFrame(path_, 1);
  stepsA.InitialUpdate();
  stepsB.InitialUpdate();
  PublishFrame(path_, 2);
  stepsA.UpdateStep();
  stepsB.UpdateStep();
  ASSERT_EQ(doc_->GetPendingCount(), 2);
  // The solver deletes the file at the start of a step.
  std::remove(path_.c_str());
  EXPECT_FALSE(doc_->IsFrameConsumed());
  const size_t built = a.seen.size();
  const int draws = a.draws + b.draws;
  // The failed open and the update step each count once: one view ends
  // the whole round. Nothing was read, so nothing is drawn again.
  EXPECT_EQ(stepsA.UpdateStep(), UpdateOutcome::kNothingNew);
  EXPECT_EQ(doc_->GetError().GetText(),
            "can't open data file {" + path_ + "}: No such file or directory");
  EXPECT_EQ(doc_->GetPendingCount(), 2);
  EXPECT_EQ(a.seen.size(), built);
  // Every tick tries again, without drawing; the next frame is read
  // normally.
  for (int tick = 0; tick < 10; ++tick) {
    EXPECT_EQ(stepsA.UpdateStep(), UpdateOutcome::kNothingNew);
    EXPECT_EQ(stepsB.UpdateStep(), UpdateOutcome::kNothingNew);
  }
  EXPECT_EQ(a.draws + b.draws, draws);
  EXPECT_FALSE(a.error.IsError());
  PublishFrame(path_, 3);
  stepsA.UpdateStep();
  EXPECT_EQ(a.seen.back(), 3);
}

TEST_F(HandOff, AnErrorScreenPausesTheTicksForASecond) {
  RecordingView a(*doc_);
  a.buildError = "Can't open topology file x.tt";
  FieldViewSteps steps(*doc_, a);
  FieldFrameFollower follower;
  PublishFrame(path_, 1);
  follower.AddView(steps, 0);
  EXPECT_EQ(a.errorScreens, 1);
  EXPECT_TRUE(follower.IsPaused(999));
  EXPECT_FALSE(follower.IsPaused(1000));
  PublishFrame(path_, 2);
  const size_t built = a.seen.size();
  for (int64_t t = kFrameTimerMs; t < kErrorBackOffMs; t += kFrameTimerMs) follower.Tick(t);
  EXPECT_EQ(a.seen.size(), built);
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kNew);
  // The topology is back: the next frame clears the error screen.
  a.buildError.clear();
  follower.Tick(kErrorBackOffMs);
  EXPECT_EQ(a.seen.back(), 2);
  EXPECT_FALSE(a.error.IsError());
  EXPECT_FALSE(follower.IsPaused(kErrorBackOffMs + kFrameTimerMs));
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kShown);
  follower.RemoveView(steps);
  EXPECT_EQ(doc_->GetViewCount(), 0);
}

TEST_F(HandOff, ClosingTheDocumentMakesTheFrameNewAgain) {
  RecordingView a(*doc_);
  FieldViewSteps steps(*doc_, a);
  PublishFrame(path_, 1);
  steps.InitialUpdate();
  ASSERT_EQ(ReadFrameFlag(path_), FrameFlag::kShown);
  steps.Close();
  doc_.reset();
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kNew);
}

TEST_F(HandOff, ADocumentWithoutAPathTakesNoPart) {
  COrnavuDoc unnamed;
  RecordingView a(unnamed);
  FieldViewSteps steps(unnamed, a);
  steps.InitialUpdate();
  EXPECT_TRUE(unnamed.IsFrameConsumed());
  EXPECT_EQ(unnamed.GetError().GetText(), "file name is NULL");
  // Nothing to show, and no error screen (File > New).
  EXPECT_FALSE(a.error.IsError());
  EXPECT_EQ(a.errorScreens, 0);
  EXPECT_EQ(steps.UpdateStep(), UpdateOutcome::kNothingNew);
  unnamed.MarkFrameConsumed();
  EXPECT_EQ(unnamed.GetPendingCount(), 1);
}

// Before the view has any picture, a frame that cannot be read is shown as
// the document's error; once a picture exists the next bad frame leaves it.
TEST_F(HandOff, AFrameUnreadableOnFirstOpenIsTheViewsError) {
  using viewer_test::FieldHeader;
  using viewer_test::FieldHeaderLines;
  const auto with = [](auto change) {
    FieldHeaderLines h;
    change(h);
    return FieldHeader(h) + viewer_test::GridRows(2, 2, 8, viewer_test::Pattern);
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  const std::string whole = with([](FieldHeaderLines&) {});
  const Case cases[] = {
      {"cut data", whole.substr(0, whole.size() - 5),
       "bad data file: nX = 2, nY = 2, accuracy 8 need 34 bytes after the header, the file has 29"},
      {"bad header", "#KOR_GraphicsOutputFieldFile broken\r\n", "bad data file"},
      {"accuracy 6", with([](FieldHeaderLines& h) { h.accuracy = "6"; }),
       "abnormal accuracy [6], but must be 4 or 8"},
      {"nX nY overflow", with([](FieldHeaderLines& h) { h.nX = h.nY = "2000000000"; }),
       "bad data file nX*nY = 4000000000000000000 too big"},
      {"Delta 0", with([](FieldHeaderLines& h) { h.delta = "0"; }), "bad data file Delta = 0"},
      {"Delta NaN", with([](FieldHeaderLines& h) { h.delta = "nan"; }),
       "bad data file Delta = nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    COrnavuDoc doc;
    doc.SetPathName(path_);
    viewer_test::WriteBytes(path_, c.bytes);
    RecordingView a(doc);
    FieldViewSteps steps(doc, a);
    EXPECT_EQ(steps.InitialUpdate(), UpdateOutcome::kError);
    EXPECT_EQ(a.error.GetText(), c.text);
    EXPECT_EQ(a.errorScreens, 1);
    EXPECT_TRUE(a.seen.empty());
    // A good frame replaces the error screen with a picture.
    PublishFrame(path_, 4);
    EXPECT_EQ(steps.UpdateStep(), UpdateOutcome::kShown);
    EXPECT_FALSE(a.error.IsError());
    EXPECT_EQ(a.seen.back(), 4);
    // Now there is a picture to keep, and it is not drawn again.
    viewer_test::WriteBytes(path_, c.bytes);
    const int draws = a.draws;
    EXPECT_EQ(steps.UpdateStep(), UpdateOutcome::kNothingNew);
    EXPECT_FALSE(a.error.IsError());
    EXPECT_EQ(a.draws, draws);
    steps.Close();
  }
}

// The permission bits of the files a document names, while shown and after
// the document is gone: only a field frame gets the shown mark, and only a
// mark the viewer set is taken away again.
TEST_F(HandOff, OnlyAFieldFrameGetsTheShownMark) {
  viewer_test::FieldHeaderLines h;
  const std::string frame =
      viewer_test::FieldHeader(h) + viewer_test::GridRows(2, 2, 8, viewer_test::Pattern);
  struct Case {
    const char* what;
    std::string bytes;
    mode_t mode, whileShown;
  };
  const Case cases[] = {
      {"notes", "Notes of a run\nnothing else\n", 0644, 0644},
      {"script", "#!/bin/sh\necho run\n", 0755, 0755},
      {"script of the group", "#!/bin/sh\necho run\n", 0750, 0750},
      {"text in the frame's name form", "#KOR_GraphicsOutputFieldFile FormVer2.0 2000 \r\n", 0644,
       0644},
      {"frame", frame, 0644, 0744},
      {"frame of the group", frame, 0640, 0740},
      {"frame marked before", frame, 0755, 0755},
  };
  const auto modeOf = [](const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777u;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    viewer_test::WriteBytes(path_, c.bytes);
    ASSERT_EQ(chmod(path_.c_str(), c.mode), 0);
    {
      COrnavuDoc doc;
      doc.SetPathName(path_);
      RecordingView a(doc), b(doc);
      FieldViewSteps stepsA(doc, a), stepsB(doc, b);
      FieldFrameFollower follower;
      follower.AddView(stepsA, 0);
      follower.AddView(stepsB, 0);
      for (int64_t t = 0; t < 3 * kErrorBackOffMs; t += kFrameTimerMs) follower.Tick(t);
      EXPECT_EQ(modeOf(path_), c.whileShown);
      follower.RemoveView(stepsA);
      follower.RemoveView(stepsB);
    }
    EXPECT_EQ(modeOf(path_), c.mode);
  }
}

// A file that replaced the shown frame keeps its mode when the document
// goes; the frame the viewer marked is the one made new again.
TEST_F(HandOff, TheMarkIsTakenOffTheFrameNotOffTheFileNowAtItsName) {
  RecordingView a(*doc_);
  FieldViewSteps steps(*doc_, a);
  PublishFrame(path_, 1);
  steps.InitialUpdate();
  ASSERT_EQ(ReadFrameFlag(path_), FrameFlag::kShown);
  const std::string kept = path_ + ".kept";
  ASSERT_EQ(std::rename(path_.c_str(), kept.c_str()), 0);
  viewer_test::WriteBytes(path_, "#!/bin/sh\n");
  ASSERT_EQ(chmod(path_.c_str(), 0755), 0);
  steps.UpdateStep();
  steps.Close();
  doc_.reset();
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kShown);  // still 0755
  EXPECT_EQ(ReadFrameFlag(kept), FrameFlag::kNew);
  std::remove(kept.c_str());
}

// A hard link to a shown frame (a copy the user kept) loses the mark once
// a newer frame is shown: the viewer lets go of the old frame then.
TEST_F(HandOff, AHardLinkToAFrameLetGoIsNotLeftMarked) {
  RecordingView a(*doc_);
  FieldViewSteps steps(*doc_, a);
  PublishFrame(path_, 1);
  steps.InitialUpdate();
  ASSERT_EQ(ReadFrameFlag(path_), FrameFlag::kShown);
  const std::string copy = path_ + ".copy";
  std::remove(copy.c_str());
  ASSERT_EQ(link(path_.c_str(), copy.c_str()), 0);
  PublishFrame(path_, 2);
  steps.UpdateStep();
  ASSERT_EQ(a.seen.back(), 2);
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kShown);
  EXPECT_EQ(ReadFrameFlag(copy), FrameFlag::kNew);
  steps.Close();
  doc_.reset();
  EXPECT_EQ(ReadFrameFlag(path_), FrameFlag::kNew);
  std::remove(copy.c_str());
}

// A FIFO in place of the field file is refused at once, not waited on.
TEST_F(HandOff, AFifoInPlaceOfTheFieldFileIsRefused) {
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  doc_->OpenFieldFile();
  EXPECT_EQ(doc_->GetError().GetText(), "can't open data file {" + path_ + "}: not a regular file");
  std::remove(path_.c_str());
}

// A document whose marks fail, as on another user's files or a read-only
// mount.
class UnmarkableDoc : public COrnavuDoc {
 protected:
  bool SetShownFlag(int, bool*) override { return false; }
};

// A frame whose flag cannot be set is read once, and again only when the
// file changes.
TEST_F(HandOff, AFrameThatCannotBeMarkedIsReadOnce) {
  UnmarkableDoc doc;
  doc.SetPathName(path_);
  RecordingView a(doc);
  FieldViewSteps steps(doc, a);
  PublishFrame(path_, 1);
  steps.InitialUpdate();
  ASSERT_EQ(ReadFrameFlag(path_), FrameFlag::kNew);
  const size_t built = a.seen.size();
  for (int tick = 0; tick < 5; ++tick) EXPECT_EQ(steps.UpdateStep(), UpdateOutcome::kNothingNew);
  EXPECT_EQ(a.seen.size(), built);
  // A new frame renamed in is read.
  PublishFrame(path_, 2);
  EXPECT_EQ(steps.UpdateStep(), UpdateOutcome::kShown);
  EXPECT_EQ(a.seen.back(), 2);
  EXPECT_EQ(steps.UpdateStep(), UpdateOutcome::kNothingNew);
  // The same file rewritten in place with a later write time is new too.
  struct timespec times[2] = {{0, UTIME_OMIT}, {}};
  clock_gettime(CLOCK_REALTIME, &times[1]);
  times[1].tv_sec += 10;
  ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  EXPECT_EQ(steps.UpdateStep(), UpdateOutcome::kShown);
  steps.Close();
}

}  // namespace
