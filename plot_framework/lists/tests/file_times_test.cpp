#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "list_test_fixture.h"
#include "platform/file_time.h"

namespace {
// Sets a file's write time to the given second, so that no test waits for
// the clock.
void SetWriteTime(const std::string& path, time_t seconds) {
  struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

using FileTimesTest = ListTest;

TEST_F(FileTimesTest, GetFileWriteTimeInNanoseconds) {
  Write("f", "x");
  SetWriteTime(Path("f"), 1700000000);
  EXPECT_EQ(platform::GetFileWriteTime(Path("f")), 1700000000LL * 1000000000LL);
  EXPECT_EQ(platform::GetFileWriteTime(Path("none")), 0);
  EXPECT_EQ(platform::GetFileWriteTime(""), 0);
}

TEST_F(FileTimesTest, VisibleGraphsAndTheListAreWatched) {
  for (const char* name : {"shown.dat", "hidden.dat", "first.dat", "last.dat"}) {
    Write(name, kThreePoints);
    SetWriteTime(Path(name), 1000);
  }
  Write("l.agl",
        "#ANGLELIST\nshown.dat S 1 1 1 1 1\nhidden.dat H 0 1 1 1 1\n"
        "{[first.dat]+[last.dat]} E 1 1 1 1 1\n");
  SetWriteTime(Path("l.agl"), 1000);
  auto doc = Open(Path("l.agl"));
  EXPECT_EQ(doc->UpdateFileTimes(), 0);

  struct Step {
    const char* file;
    time_t seconds;
    int changed;
  };
  const Step steps[] = {
      {"hidden.dat", 2000, 0},  // hidden graphs are not watched
      {"first.dat", 2000, 1},   // an expression is watched by every file
      {"last.dat", 2000, 1},   {"shown.dat", 2000, 1},
      {"shown.dat", 500, 1},  // an earlier time counts too
      {"l.agl", 900, 1},       {"l.agl", 900, 0},
  };
  for (const Step& step : steps) {
    SetWriteTime(Path(step.file), step.seconds);
    EXPECT_EQ(doc->UpdateFileTimes(), step.changed) << step.file << " " << step.seconds;
  }
  std::filesystem::remove(Path("shown.dat"));
  EXPECT_EQ(doc->UpdateFileTimes(), 1);  // a file gone reads as time 0
  EXPECT_EQ(doc->UpdateFileTimes(), 0);
}
// Any file of an expression replaced by another moved over it (as an editor
// or a rerun saves) is seen at the next check, and the reload reads it.
TEST_F(FileTimesTest, AFileOfAnExpressionReplacedByRenameIsSeen) {
  for (const char* name : {"a.dat", "b.dat", "c.dat"}) {
    Write(name, "1 0\n");
    SetWriteTime(Path(name), 1000);
  }
  Write("l.agl", "#ANGLELIST\n{[a.dat]+[b.dat]+[c.dat]} E 1 1 1 1 1\n");
  SetWriteTime(Path("l.agl"), 1000);
  auto doc = Open(Path("l.agl"));
  ASSERT_EQ(doc->Graph(0).PointCount(), 1);
  EXPECT_EQ(doc->UpdateFileTimes(), 0);
  for (const char* name : {"a.dat", "b.dat", "c.dat"}) {
    Write("new.dat", "2 0\n");
    SetWriteTime(Path("new.dat"), 3000);
    std::filesystem::rename(Path("new.dat"), Path(name));
    EXPECT_EQ(doc->UpdateFileTimes(), 1) << name;
    EXPECT_EQ(doc->UpdateFileTimes(), 0) << name;
    doc->ReloadAll();
    EXPECT_EQ(doc->UpdateFileTimes(), 0) << name;
    EXPECT_EQ(doc->Graph(0).Expression->GetYArray(name[0] - 'a')->at(0).re, 2.0) << name;
  }
}
}  // namespace
