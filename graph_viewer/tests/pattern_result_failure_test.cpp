// A result file that cannot be written (a FIFO or a folder at its name, a
// file-size limit reached as on a full disk) is no error: the pattern is the
// one computed with a writable name, and the failure is told with its reason.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "graph_viewer/pattern_array.h"
#include "pattern_test_files.h"

using namespace kor;
using namespace patterntest;

namespace {

enum class Blocker { kFifo, kFolder, kFileSizeLimit };

const char* NameOf(Blocker blocker) {
  switch (blocker) {
    case Blocker::kFifo:
      return "FIFO";
    case Blocker::kFolder:
      return "folder";
    case Blocker::kFileSizeLimit:
      return "file-size limit";
  }
  return "";
}

// Files of this process may grow to bytes while it lives; the signal a
// larger write raises is ignored, so the write fails with EFBIG as a write
// to a full disk fails with ENOSPC.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, previous_);
  }
  bool set() const { return set_; }

 private:
  rlimit before_{};
  sighandler_t previous_ = SIG_DFL;
  bool set_ = false;
};

// Eight emitters half a wavelength apart at 1 GHz, with varied amplitudes.
std::string EightEmitters() {
  return DatText(1.0, LinearArray({1, 0.5, 0.75, 1, 1, 0.75, 0.5, 1}, WavelengthMm(1.0) / 2));
}

TEST(PatternResultFailure, ThePatternStandsAndTheFailureIsTold) {
  const std::string input = Scratch("emitters.dat");
  WriteText(input, EightEmitters());
  c2DArray reference;
  reference.LoadComputeWrite(input, Scratch("reference"));
  ASSERT_FALSE(reference.HasError()) << reference.GetErrorText();
  ASSERT_EQ(reference.GetFileFailureText(), "");
  // The result file is larger than the limit below.
  ASSERT_GT(ReadText(Scratch("reference1")).size(), 8000u);

  for (const Blocker blocker : {Blocker::kFifo, Blocker::kFolder, Blocker::kFileSizeLimit}) {
    SCOPED_TRACE(NameOf(blocker));
    const std::string base = Scratch(std::string("blocked_") + NameOf(blocker));
    const std::string result = base + "1";
    std::remove(result.c_str());
    rmdir(result.c_str());
    if (blocker == Blocker::kFifo) {
      ASSERT_EQ(mkfifo(result.c_str(), 0600), 0);
    } else if (blocker == Blocker::kFolder) {
      ASSERT_EQ(mkdir(result.c_str(), 0700), 0);
    }
    c2DArray array;
    {
      FileSizeLimit limit(blocker == Blocker::kFileSizeLimit ? 4000 : RLIM_INFINITY);
      ASSERT_TRUE(limit.set());
      array.LoadComputeWrite(input, base);
    }
    ASSERT_FALSE(array.HasError()) << array.GetErrorText();
    ASSERT_EQ(array.GetAngleCount(), reference.GetAngleCount());
    for (int i = 0; i < array.GetAngleCount(); ++i) {
      ASSERT_EQ(array.GetAngle(i), reference.GetAngle(i)) << i;
      ASSERT_EQ(array.GetAmplitude(i), reference.GetAmplitude(i)) << i;
    }
    EXPECT_EQ(array.GetKnd(), reference.GetKnd());
    EXPECT_EQ(array.GetKip(), reference.GetKip());
    const std::string told = array.GetFileFailureText();
    if (blocker == Blocker::kFileSizeLimit) {
      EXPECT_EQ(told.rfind("Error when write ", 0), 0u) << told;
      const std::string reason = std::string(": ") + std::strerror(EFBIG);
      ASSERT_GE(told.size(), reason.size());
      EXPECT_EQ(told.substr(told.size() - reason.size()), reason) << told;
      EXPECT_NE(told.find(" to output data file " + result + ": "), std::string::npos) << told;
      // Nothing is left at the name.
      EXPECT_FALSE(Exists(result));
    } else {
      EXPECT_EQ(told, "Error when open output data file " + result + ": not a regular file");
      struct stat info {};
      ASSERT_EQ(lstat(result.c_str(), &info), 0);
      EXPECT_TRUE(blocker == Blocker::kFifo ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode));
    }
    blocker == Blocker::kFolder ? rmdir(result.c_str()) : unlink(result.c_str());
  }
}

}  // namespace
