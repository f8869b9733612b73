// Reading wideband signal files: the header (mark, frequency list, port
// records), the samples and the time window with its warnings.

#include <gtest/gtest.h>

#include "foundation/wideband/tests/wideband_test_files.h"
#include "foundation/wideband/wideband.h"

using namespace kor;

using wideband_test::PortLine;
using wideband_test::Samples;
using wideband_test::SignalFile;

namespace {

// Tests reuse the names sig.t and out.s, so each test writes its own sig.t before it reads it.
std::string Path(const char* name) {
  return wideband_test::TestPath(name);
}

// A file whose header holds 40 ports and 99 signal frequencies, the values
// chosen so that "%.10lg" prints them exactly.
SignalFile LargeHeader(const std::string& lineEnd) {
  SignalFile file;
  file.lineEnd = lineEnd;
  file.ports = 40;
  file.steps = 8;
  file.writeSignalFrequencies = true;
  // The frequencies run from 125000000 (j = 0) to 12375098000 (j = 98); the added 1000 j changes
  // the low digits, so a read that loses digits shows up.
  for (int j = 0; j < 99; ++j) file.signalFrequencies.push_back(1.25e8 * (j + 1) + 1000.0 * j);
  // Port j gets block j + 2, slightly different delta, aperture and reference, a fifth value that
  // alternates 0 and 1, and a sixth value of 1 for every third port, which the reader must report
  // as magnetic.
  for (int j = 0; j < 40; ++j)
    file.portLines.push_back(
        {j + 2, 1e-4 + 1e-7 * j, 0.01 + 1e-5 * j, 2.5e9 + j, j % 2, j % 3 == 0 ? 1 : 0});
  return file;
}

class LargeHeaderTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LargeHeaderTest, ReadsFortyPortsAndNinetyNineFrequenciesIntact) {
  const SignalFile file = LargeHeader(GetParam());
  const std::string path = Path("sig.t");
  file.Write(path);
  ASSERT_GT(file.Text().find("#KOR_GROTS_SigFreq "), 0u);
  EXPECT_EQ(IsWidebandSignalFile(path), 1);

  CKorWideband wideband;
  wideband.SetInput(path, Path("out.s"), 0, 0);
  wideband.ReadHeader();
  wideband.ReadSignals();
  ASSERT_EQ(wideband.HasError(), 0) << wideband.GetErrorText();
  ASSERT_EQ(wideband.GetSignalFrequencies().size(), 99u);
  for (int j = 0; j < 99; ++j)
    EXPECT_DOUBLE_EQ(wideband.GetSignalFrequencies()[j], file.signalFrequencies[j]);
  ASSERT_EQ(wideband.GetPortRecords().size(), 40u);
  for (int j = 0; j < 40; ++j) {
    const WidebandPortRecord& r = wideband.GetPortRecords()[j];
    const PortLine& expected = file.portLines[j];
    EXPECT_EQ(r.blockNumber, expected.block);
    EXPECT_DOUBLE_EQ(r.delta, expected.delta);
    EXPECT_DOUBLE_EQ(r.aperture, expected.aperture);
    EXPECT_DOUBLE_EQ(r.referenceFrequency, expected.referenceFrequency);
    // Only a sixth value of 1 makes a port magnetic; the fifth value plays no part in this.
    EXPECT_EQ(r.magnetic, expected.kind == 1) << j;
  }
  EXPECT_EQ(wideband.GetPortCount(), 40);
  EXPECT_EQ(wideband.GetSampleCount(), 8);
}

// LF and CRLF line ends must give the same values.
INSTANTIATE_TEST_SUITE_P(LineEnds, LargeHeaderTest, ::testing::Values("\n", "\r\n"),
                         [](const auto& info) {
                           return std::string(info.param) == "\n" ? "Lf" : "CrLf";
                         });

// `lines` are raw header lines added to the file; the other fields are what the reader must keep
// from them.
struct HeaderCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<double> frequencies;
  int ports;
  std::vector<bool> magnetic;
};

class HeaderLineTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderLineTest, KeepsWhatTheLinesGive) {
  SignalFile file;
  file.steps = 8;
  file.extraHeader = GetParam().lines;
  const std::string path = Path("sig.t");
  file.Write(path);
  CKorWideband wideband;
  wideband.SetInput(path, Path("out.s"), 0, 0);
  wideband.ReadHeader();
  ASSERT_EQ(wideband.HasError(), 0) << wideband.GetErrorText();
  EXPECT_EQ(wideband.GetSignalFrequencies(), GetParam().frequencies);
  ASSERT_EQ(static_cast<int>(wideband.GetPortRecords().size()), GetParam().ports);
  for (size_t j = 0; j < GetParam().magnetic.size(); ++j) {
    EXPECT_EQ(wideband.GetPortRecords()[j].magnetic, GetParam().magnetic[j]) << j;
  }
}

// 120 frequencies on one line, more than the 99 the reader keeps.
std::vector<std::string> ManyFrequencies() {
  std::string line = "#KOR_GROTS_SigFreq ";
  for (int j = 1; j <= 120; ++j) line += " " + std::to_string(j);
  return {line};
}

std::vector<double> FirstFrequencies(int n) {
  std::vector<double> v;
  for (int j = 1; j <= n; ++j) v.push_back(j);
  return v;
}

// Negative frequencies are dropped and the rest keep file order; a word ends the list; a later
// line replaces it; a port line with five values is conducting, a sixth value of 1 is magnetic,
// and a four-value line gives no record, so 3 of the 4 lines count.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderLineTest,
    ::testing::Values(
        HeaderCase{"PositiveOnlyInFileOrder",
                   {"#KOR_GROTS_SigFreq  3e9 1e9 -2e9 2e9"},
                   {3e9, 1e9, 2e9},
                   0,
                   {}},
        HeaderCase{"ListStopsAtAWord", {"#KOR_GROTS_SigFreq  1e9 x 2e9"}, {1e9}, 0, {}},
        HeaderCase{"LaterLineRestartsTheList",
                   {"#KOR_GROTS_SigFreq  1e9 2e9", "#KOR_GROTS_SigFreq  5e9"},
                   {5e9},
                   0,
                   {}},
        HeaderCase{"AtMostNinetyNine", ManyFrequencies(), FirstFrequencies(99), 0, {}},
        HeaderCase{"PortLineKinds",
                   {"#KOR_GROTS_Port 2 0.001 0.02 1e9 1", "#KOR_GROTS_Port 3 0.001 0.02 1e9 1 1",
                    "#KOR_GROTS_Port 4 0.001 0.02 1e9 0 0", "#KOR_GROTS_Port 5 0.001 0.02 1e9"},
                   {},
                   3,
                   {false, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// 120 port lines give 99 records; the 99th has block 100 because blocks start at 2.
TEST(WidebandHeader, AtMostNinetyNinePortRecords) {
  SignalFile file;
  file.steps = 8;
  for (int j = 0; j < 120; ++j) file.portLines.push_back({j + 2, 1e-3, 0.02, 1e9, 1, 0});
  const std::string path = Path("sig.t");
  file.Write(path);
  CKorWideband wideband;
  wideband.SetInput(path, Path("out.s"), 0, 0);
  wideband.ReadHeader();
  ASSERT_EQ(wideband.GetPortRecords().size(), 99u);
  EXPECT_EQ(wideband.GetPortRecords()[98].blockNumber, 100);
}

// `afterData` moves the mark past the sample lines; `expected` is the return of
// IsWidebandSignalFile.
struct MarkCase {
  const char* name;
  std::string widebandLine;
  bool afterData;
  int expected;
};

class WidebandMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(WidebandMarkTest, IsWidebandSignalFile) {
  SignalFile file;
  file.steps = 8;
  // With `afterData` the header gets no mark, and the mark is appended after the last sample line,
  // where it must not count.
  file.widebandLine = GetParam().afterData ? "" : GetParam().widebandLine;
  std::string text = file.Text();
  if (GetParam().afterData) text += "\r\n" + GetParam().widebandLine;
  const std::string path = Path("sig.t");
  smatrix_test::WriteBytes(path, text);
  EXPECT_EQ(IsWidebandSignalFile(path), GetParam().expected);
  CKorWideband wideband;
  wideband.Compute(path, Path("out.s"), 0, 0);
  if (GetParam().expected == 0) {
    EXPECT_EQ(wideband.GetErrorText(), "Wideband: file is not marked as wideband");
  }
}

// Mark values 1 and 2 count; a 0, a missing line, a non-number or a mark after the data do not.
INSTANTIATE_TEST_SUITE_P(Cases, WidebandMarkTest,
                         ::testing::Values(MarkCase{"One", "#KOR_GROTS_Wideband 1", false, 1},
                                           MarkCase{"Two", "#KOR_GROTS_Wideband 2", false, 1},
                                           MarkCase{"Zero", "#KOR_GROTS_Wideband 0", false, 0},
                                           MarkCase{"NoLine", "", false, 0},
                                           MarkCase{"NoNumber", "#KOR_GROTS_Wideband x", false, 0},
                                           MarkCase{"AfterTheFirstDataLine",
                                                    "#KOR_GROTS_Wideband 1", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file gives 0 from the mark check and a fixed error from Compute.
TEST(WidebandHeader, MissingFile) {
  const std::string path = Path("none.t");
  EXPECT_EQ(IsWidebandSignalFile(path), 0);
  CKorWideband wideband;
  wideband.Compute(path, Path("out.s"), 0, 0);
  EXPECT_EQ(wideband.HasError(), 1);
  EXPECT_EQ(wideband.GetErrorText(), "Wideband: can not open signal file");
}

// Samples: port k has Up = 100 step + k and Uo = -(100 step + k).
Samples Numbered(int step, double, int port) {
  // Each value encodes its step and port, e.g. step 3, port 1 gives Up 301 and Uo -301, so a
  // misplaced sample shows where it came from.
  return {100.0 * step + port, -(100.0 * step + port)};
}

TEST(WidebandSignals, SamplesStartAtTheFirstLineWithWholePortTriples) {
  SignalFile file;
  file.steps = 10;
  file.samples = Numbered;
  std::string text = file.Text();
  // Two data lines before the first sample line: one without port values
  // and one with a broken triple.
  const size_t firstData = text.find("\r\n        0");
  ASSERT_NE(firstData, std::string::npos);
  // Inserts a line with only a step and a time, and another whose second triple breaks off after
  // two values; both must be skipped, and the ten real steps are read with times i dt.
  text.insert(firstData, "\r\n       98 1e-12\r\n       99 2e-12    2 1 2    3 4");
  const std::string path = Path("sig.t");
  smatrix_test::WriteBytes(path, text);
  CKorWideband wideband;
  wideband.SetInput(path, Path("out.s"), 0, 0);
  wideband.ReadHeader();
  wideband.ReadSignals();
  ASSERT_EQ(wideband.HasError(), 0) << wideband.GetErrorText();
  ASSERT_EQ(wideband.GetSampleCount(), 10);
  ASSERT_EQ(wideband.GetPortCount(), 2);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(wideband.GetTimes()[i], i * wideband_test::kDt);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(wideband.IncidentSeries(k)[i], 100.0 * i + k);
      EXPECT_EQ(wideband.ReflectedSeries(k)[i], -(100.0 * i + k));
    }
  }
}

TEST(WidebandSignals, UnreadablePortValuesAreZero) {
  SignalFile file;
  file.steps = 9;
  file.samples = Numbered;
  std::string text = file.Text();
  // Step 3: the second port's reflected value is a word.
  const std::string value = platform::FormatC("%24.17g", -(100.0 * 3 + 1));
  const size_t at = text.find(value);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, value.size(), std::string(value.size() - 3, ' ') + "abc");
  const std::string path = Path("sig.t");
  smatrix_test::WriteBytes(path, text);
  CKorWideband wideband;
  wideband.SetInput(path, Path("out.s"), 0, 0);
  wideband.ReadHeader();
  wideband.ReadSignals();
  ASSERT_EQ(wideband.GetSampleCount(), 9);
  // The unreadable port's whole triple reads as zero, while port 0 on the same line and port 1 on
  // the next line are read normally.
  EXPECT_EQ(wideband.IncidentSeries(1)[3], 0);
  EXPECT_EQ(wideband.ReflectedSeries(1)[3], 0);
  EXPECT_EQ(wideband.IncidentSeries(0)[3], 300);
  EXPECT_EQ(wideband.IncidentSeries(1)[4], 401);
}

// Seven samples end the run with an error; the window cases show that eight are accepted.
TEST(WidebandSignals, SevenSamplesAreNotEnough) {
  SignalFile file;
  file.steps = 7;
  file.samples = Numbered;
  const std::string path = Path("sig.t");
  file.Write(path);
  CKorWideband wideband;
  wideband.Compute(path, Path("out.s"), 0, 0);
  EXPECT_EQ(wideband.GetErrorText(), "Wideband: not enough data in the signal file");
}

struct WindowCase {
  const char* name;
  int firstStep, lastStep;  // the window in steps (exact times)
  // A value of -1 means CheckWindow must fail and report `reportedCount` in its message.
  int expectedKept;         // -1: the error with the count
  int reportedCount;
};

class WindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowTest, KeepsTheSamplesInsideBothEndsIncluded) {
  SignalFile file;
  file.steps = 40;
  file.samples = Numbered;
  const std::string path = Path("sig.t");
  file.Write(path);
  const WindowCase& c = GetParam();
  const double Tmin = c.firstStep * wideband_test::kDt, Tmax = c.lastStep * wideband_test::kDt;
  CKorWideband wideband;
  wideband.SetInput(path, Path("out.s"), Tmin, Tmax);
  wideband.ReadHeader();
  wideband.ReadSignals();
  wideband.CheckWindow();
  if (c.expectedKept < 0) {
    EXPECT_EQ(
        wideband.GetErrorText(),
        platform::FormatC("Wideband: only %d points of the .t in the window Tmin=%lg; Tmax=%lg s",
                          c.reportedCount, Tmin, Tmax));
    return;
  }
  ASSERT_EQ(wideband.HasError(), 0) << wideband.GetErrorText();
  ASSERT_EQ(wideband.GetSampleCount(), c.expectedKept);
  // An empty or reversed window keeps everything from step 0.
  const int first = c.firstStep < c.lastStep ? c.firstStep : 0;
  EXPECT_EQ(wideband.GetTimes().front(), first * wideband_test::kDt);
  EXPECT_EQ(wideband.IncidentSeries(1)[0], 100.0 * first + 1);
  EXPECT_EQ(wideband.ReflectedSeries(0)[c.expectedKept - 1], -100.0 * (first + c.expectedKept - 1));
}

// Steps 10 to 16 are 7 samples with both ends included, one short of eight; 10 to 17 gives 8; 100
// to 200 lies past the 40 steps; Tmin equal to or above Tmax means no window.
INSTANTIATE_TEST_SUITE_P(Cases, WindowTest,
                         ::testing::Values(WindowCase{"SevenKept", 10, 16, -1, 7},
                                           WindowCase{"EightKept", 10, 17, 8, 0},
                                           WindowCase{"NoneKept", 100, 200, -1, 0},
                                           WindowCase{"NoWindowKeepsAll", 5, 5, 40, 0},
                                           WindowCase{"ReversedKeepsAll", 30, 5, 40, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PersistCase {
  const char* name;
  double lateLevel;  // incident level in the last quarter, relative to the peak
  int steady;
};

class PersistentResponseTest : public ::testing::TestWithParam<PersistCase> {};

TEST_P(PersistentResponseTest, LastQuarterOfTheIncidentWaveDecides) {
  SignalFile file;
  file.steps = 100;
  const double late = GetParam().lateLevel;
  // Only port 1 has an incident wave: a peak of magnitude 2 at step 10, then `late` times that
  // peak on every step after 75.
  file.samples = [late](int step, double, int port) -> Samples {
    if (port != 1) return {};
    if (step == 10) return {-2.0, 0};
    return {step > 75 ? 2.0 * late : 0.0, 0};  // i > 3n/4 only
  };
  const std::string path = Path("sig.t");
  file.Write(path);
  CKorWideband wideband;
  wideband.SetInput(path, Path("out.s"), 0, 0);
  wideband.ReadHeader();
  wideband.ReadSignals();
  wideband.CheckWindow();
  ASSERT_EQ(wideband.HasError(), 0);
  EXPECT_EQ(wideband.IsSteady(), GetParam().steady);
}

// Half a percent of the peak in the last quarter still counts as died away, while two percent
// makes the run steady.
INSTANTIATE_TEST_SUITE_P(Cases, PersistentResponseTest,
                         ::testing::Values(PersistCase{"DiedAway", 0, 0},
                                           PersistCase{"HalfPercent", 0.005, 0},
                                           PersistCase{"TwoPercent", 0.02, 1},
                                           PersistCase{"Full", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WarningCase {
  const char* name;
  int firstStep;           // window start in steps (0: from the file's start)
  double reflectedAtEnd;   // level of port 0's reflected wave in the last twentieth
  double incidentAtStart;  // level of the incident wave at the window's first points
  std::string expected;
};

class WindowWarningTest : public ::testing::TestWithParam<WarningCase> {};

TEST_P(WindowWarningTest, WarnsOfACutResponse) {
  const WarningCase& c = GetParam();
  SignalFile file;
  file.steps = 200;
  // Port 0 has an incident peak of 4 at step 100, `incidentAtStart` of that peak at step firstStep
  // + 2, and a reflected level of `reflectedAtEnd` times 4 on steps 195 to 199.
  file.samples = [&c](int step, double, int port) -> Samples {
    if (port != 0) return {};
    Samples s;
    if (step == 100) s.up = 4;
    if (step == 2 + c.firstStep) s.up = 4 * c.incidentAtStart;
    if (step >= 195) s.uo = 4 * c.reflectedAtEnd;
    return s;
  };
  const std::string path = Path("sig.t");
  file.Write(path);
  CKorWideband wideband;
  // A Tmax of 1 s lies far past the last step, so only Tmin cuts the window.
  wideband.SetInput(path, Path("out.s"), c.firstStep * wideband_test::kDt, 1);
  wideband.ReadHeader();
  wideband.ReadSignals();
  wideband.CheckWindow();
  ASSERT_EQ(wideband.HasError(), 0);
  ASSERT_EQ(wideband.IsSteady(), 0);
  EXPECT_EQ(wideband.GetWarningText(), c.expected);
}

// Reported at 199 dt, the last sample, where a reflected level of 0.05 of the incident peak gives
// 5.0%.
const std::string kNotDied = platform::FormatC(
    "Wideband: the response has not died away by the end of the window (t = %lg s): 5.0%% of its "
    "peak - the spectrum "
    "is distorted; make TIME (or Tmax of SMATRIX) longer",
    199 * wideband_test::kDt);
// The reported time is the window start at 10 dt, while the 50% value itself sits at step 12.
const std::string kRunning = platform::FormatC(
    "Wideband: the window starts while the pulse is running (t = %lg s): 50.0%% of its peak - the "
    "spectrum is "
    "distorted; make Tmin of SMATRIX smaller",
    10 * wideband_test::kDt);

// One percent at the end gives no warning; when both warnings apply, the not-died-away text comes
// first and a space joins them; a window that starts at the file's start never warns of a running
// pulse.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowWarningTest,
    ::testing::Values(
        WarningCase{"Clean", 0, 0, 0, ""}, WarningCase{"OnePercentIsNoWarning", 0, 0.01, 0, ""},
        WarningCase{"NotDiedAway", 0, 0.05, 0, kNotDied},
        // 190 points kept: the first 9 are the first twentieth.
        WarningCase{"StartsWhileRunning", 10, 0, 0.5, kRunning},
        WarningCase{
            "Both", 10, 0.05, 0.5,
            platform::FormatC(
                "Wideband: the response has not died away by the end of the window (t = %lg s): "
                "5.0%% of its peak - the spectrum is distorted; make TIME (or Tmax of SMATRIX) "
                "longer",
                199 * wideband_test::kDt) +
                " " + kRunning},
        // A pulse at the file's own start is no cut window.
        WarningCase{"FileStartIsNoCut", 0, 0, 0.5, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
