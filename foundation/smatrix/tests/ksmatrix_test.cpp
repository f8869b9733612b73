// The single-frequency S-matrix column from signal files synthesised with
// known sines: the result is the complex ratio of amplitudes and phases.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <functional>
#include <future>

#include "foundation/smatrix/ktos.h"
#include "foundation/smatrix/smatrix_file_reader.h"
#include "foundation/smatrix/smatrix_store.h"
#include "foundation/smatrix/tests/smatrix_test_files.h"
#include "platform/c_locale.h"

using namespace kor;

using C = std::complex<double>;

namespace {

// One gigahertz serves three roles here: the frequency written into the signal header, the
// frequency of every synthesised sine, and the frequency handed to Compute, except in the tests
// that store the row under another frequency.
constexpr double kFreq = 1e9;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDt = 1.0 / (kFreq * 37.0);  // 37 samples per period

// One wave amplitude * sin(w (t - arrival) + phase) from the arrival step on,
// exactly 0 before it.
struct Wave {
  double amplitude = 0;
  double phase = 0;
  int arrivalStep = 0;
  // The phase is measured from the arrival step, so a late wave starts at sin(phase) rather than
  // jumping in mid-cycle. With phase 0, the sample at the arrival step itself is exactly 0.
  double At(int step) const {
    if (amplitude == 0 || step < arrivalStep) return 0;
    return amplitude * std::sin(kTwoPi * kFreq * ((step - arrivalStep) * kDt) + phase);
  }
  // The phasor is referred to step 0. The sample at step s is amplitude * sin(w s dt + phase - w
  // arrival dt), so the phase moves back by w * arrivalStep * kDt. With arrivalStep 0 this is
  // simply polar(amplitude, phase), which is what the expected S values are ratios of.
  C Amplitude() const { return std::polar(amplitude, phase - kTwoPi * kFreq * arrivalStep * kDt); }
};

// The two waves of one input, written to the up and uo columns. A port whose up wave keeps
// amplitude 0 is not excited, so exactly one port per run has a non-zero up.
struct Port {
  Wave up, uo;
};

struct SignalOptions {
  int steps = 400;
  const char* valueFormat = "%24.17g";
  const char* timeFormat = "%24.17g";
  const char* lineEnd = "\r\n";
  std::string padding;  // extra blanks between the fields of data lines
  std::function<std::string(int step, int port, bool up)>
      override;  // replaces a value's text when not empty
};

// A signal file as the solver writes it: header lines, port lines, one line
// per time step; every line but the first starts with the line end.
std::string SignalText(const std::vector<Port>& ports, const SignalOptions& o = {}) {
  // The header line gets no line end before it. Every later line is prefixed with o.lineEnd by
  // `line`, so the text never ends in a line end.
  std::string text = "#KOR_GraphicsOutputSignalFile FormVer2.0 2000 ";
  auto line = [&](const std::string& s) { text += o.lineEnd + s; };
  line("!File name sig.t");
  line(platform::FormatC("#KOR_GROTS_Freq %lg", kFreq));
  line("#KOR_GROTS_InpNum -2");
  line("!nT\tnBlock\tUp\tUo");
  line("#KOR_GROTS_Wideband 0");
  // Ports are numbered from 2 (k + 2), the same number each data line repeats as its block number
  // before that port's two values.
  for (size_t k = 0; k < ports.size(); ++k)
    line(platform::FormatC("#KOR_GROTS_Port %d %.10lg %.10lg %.10lg %d", static_cast<int>(k + 2),
                           1e-4, 1e-2, kFreq, 0));
  // A data line is the step number, the time k * kDt and then a block number, up and uo for each
  // port, with o.padding before every field after the step number.
  for (int n = 0; n < o.steps; ++n) {
    std::string data =
        platform::FormatC("%9d", n) + o.padding + platform::FormatC(o.timeFormat, n * kDt);
    for (size_t k = 0; k < ports.size(); ++k) {
      data += o.padding + platform::FormatC("%4d", static_cast<int>(k + 2));
      for (bool up : {true, false}) {
        // The override gets the port index k counted from 0, not the block number. Returning an
        // empty string keeps the value printed with o.valueFormat.
        std::string value = o.override ? o.override(n, static_cast<int>(k), up) : std::string();
        if (value.empty())
          value = platform::FormatC(o.valueFormat, (up ? ports[k].up : ports[k].uo).At(n));
        data += o.padding + value;
      }
    }
    line(data);
  }
  return text;
}

struct Fixture {
  std::string dir = smatrix_test::ScratchDir();
  std::string signal = dir + "/sig.t";
  std::string smatrix = dir + "/out.s";
  void Write(const std::vector<Port>& ports, const SignalOptions& o = {}) {
    smatrix_test::WriteBytes(signal, SignalText(ports, o));
  }
};

// Real and imaginary parts are compared separately against the same absolute tolerance, so the
// tolerance must suit the magnitude of the expected value.
void ExpectNear(C actual, C expected, double tolerance) {
  EXPECT_NEAR(actual.real(), expected.real(), tolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.imag(), expected.imag(), tolerance) << actual << " vs " << expected;
}

}  // namespace

// S is stored row-major with m[l * n + column - 1]. The run with port 1 excited fills column 1:
// m[0] = S11 and m[2] = S21. The run with port 2 excited fills column 2: m[1] = S12 and m[3] =
// S22. Both runs go to one record at kFreq.
TEST(KorTtoS, TwoExcitationsGiveTheAnalyticMatrixStoredAndReadBack) {
  Fixture f;
  const Port p1{{1.3, 0.2}, {0.4, -0.7}};
  const Port p2{{}, {0.9, 1.1}};
  f.Write({p1, p2});
  CKorTtoS ttos;
  ttos.Compute(f.signal, f.smatrix, 50 * kDt, 350 * kDt, kFreq);
  ASSERT_FALSE(ttos.HasError()) << ttos.GetErrorText();
  EXPECT_EQ(ttos.GetErrorText(), "No error");
  EXPECT_EQ(ttos.GetNoteText(), "");
  EXPECT_EQ(ttos.GetSMatrix().GetLineInSMatrix(), 0);
  // The window from step 50 to step 350 includes both ends: 350 - 50 + 1 = 301 points.
  EXPECT_EQ(ttos.GetSMatrix().GetPointCount(), 301);

  // Second run: port 2 excited.
  const Port q1{{}, {0.3, 2.0}};
  const Port q2{{0.7, -0.4}, {0.2, 0.5}};
  f.Write({q1, q2});
  ttos.Compute(f.signal, f.smatrix, 50 * kDt, 350 * kDt, kFreq);
  ASSERT_FALSE(ttos.HasError()) << ttos.GetErrorText();
  // The second run writes column 2 into the record the first run created. The file still holds one
  // record of dimension 2, not a second record.
  EXPECT_EQ(ttos.GetSMatrix().GetLineInSMatrix(), 1);

  SMatrixFileContents file;
  ASSERT_EQ(file.Read(f.smatrix), 0);
  ASSERT_EQ(file.recordCount(), 1);
  EXPECT_NEAR(file.frequency(0), kFreq, 1e-6);
  ASSERT_EQ(file.head(0).dimension, 2);
  const C* m = file.matrix(0);
  const double tol = 1e-9;
  ExpectNear(m[0], p1.uo.Amplitude() / p1.up.Amplitude(), tol);  // S11
  ExpectNear(m[2], p2.uo.Amplitude() / p1.up.Amplitude(), tol);  // S21
  ExpectNear(m[1], q1.uo.Amplitude() / q2.up.Amplitude(), tol);  // S12
  ExpectNear(m[3], q2.uo.Amplitude() / q2.up.Amplitude(), tol);  // S22
}

TEST(KorTtoS, ALateWaveEntersAsZeroPairsWithANote) {
  Fixture f;
  const Port p1{{1.0, 0.0}, {0.5, 0.3}};
  const Port p2{{}, {0.9, 0.0, 80}};  // arrives at step 80
  f.Write({p1, p2});
  const C a = p1.up.Amplitude();

  // After the arrival the late wave is exact.
  CKorTtoS after;
  // Steps 100 to 300 all lie after the arrival at step 80, so every sample of the late wave is a
  // true sine and its ratio is exact.
  after.Compute(f.signal, f.smatrix, 100 * kDt, 300 * kDt, kFreq);
  ASSERT_FALSE(after.HasError()) << after.GetErrorText();
  ExpectNear(after.GetSMatrix().GetRow()[1], p2.uo.Amplitude() / a, 1e-9);
  ExpectNear(after.GetSMatrix().GetRow()[0], p1.uo.Amplitude() / a, 1e-9);
  EXPECT_EQ(after.GetNoteText(), "");

  // Samples 0..80 are 0: 80 of the 200 pairs add nothing but count.
  CKorTtoS before;
  // Steps 0 to 80 are exactly 0, since step 80 is sin(0). Of the 201 points 0..200 the 200
  // neighbouring pairs include 80 pairs of two zeros, (0,1) to (79,80). They count in the average
  // but add nothing, so S shrinks to 120/200 of its value.
  before.Compute(f.signal, f.smatrix, 0, 200 * kDt, kFreq);
  ASSERT_FALSE(before.HasError()) << before.GetErrorText();
  ExpectNear(before.GetSMatrix().GetRow()[1], 120.0 / 200.0 * p2.uo.Amplitude() / a, 1e-9);
  ExpectNear(before.GetSMatrix().GetRow()[0], p1.uo.Amplitude() / a, 1e-9);
  EXPECT_EQ(
      before.GetNoteText(),
      platform::FormatC(
          "the SMATRIX window Tmin=%lg; Tmax=%lg of file {%s} contains pairs of zero samples (the "
          "wave has not come yet): 80 of 200 pairs at input 2 (inputs with such pairs: 1). They "
          "enter the average as 0 and decrease |S|; if this is not meant, move Tmin of SMATRIX to "
          "the steady state",
          0.0, 200 * kDt, f.signal.c_str()));
}

TEST(KorTtoS, SolverDefaultFormatsGiveSevenDigits) {
  Fixture f;
  const Port p1{{1.0, 0.0}, {0.5, 0.3}};
  SignalOptions o;
  // %15.7g keeps seven significant digits, so the values carry a relative error near 5e-8. Over
  // the average this stays well inside the 1e-5 tolerance.
  o.valueFormat = "%15.7g";
  o.timeFormat = "%15.7g";
  f.Write({p1}, o);
  CKorTtoS ttos;
  ttos.Compute(f.signal, f.smatrix, 20 * kDt, 380 * kDt, kFreq);
  ASSERT_FALSE(ttos.HasError()) << ttos.GetErrorText();
  ExpectNear(ttos.GetSMatrix().GetRow()[0], std::polar(0.5, 0.3), 1e-5);
}

// Columns that run together (a format that fills its width, written without
// a blank before it) are refused, never read as two columns; the same
// numbers with a blank between them read as with the default formats.
TEST(KorTtoS, RunTogetherColumnsAreAnErrorNotTwoColumns) {
  const Port p1{{1.0, 0.0}, {0.5, 0.3}};
  const Port p2{{}, {0.9, 1.1}};
  struct Case {
    const char* what;
    const char* valueFormat;
    const char* timeFormat;
    std::string error;          // empty: read like the defaults
    const char* oneValue = "";  // replaces port 1's Uo at step 100
  };
  const std::string in = " in file {";
  const Case cases[] = {
      {"wide values with a blank", " %.12f", " %.12e", ""},
      {"values run into the block numbers", "%.12f", "%24.17g", "Number of Input is 0 ( < 1 )"},
      {"time run into the step number", "%24.17g", "%.12e", "Can't read time"},
      {"a word that is more than a number", "%24.17g", "%24.17g", "Can't read signal value",
       " 0.25-0.5"},
  };
  // The reference uses the default formats. Its row is what the accepted case must reproduce and
  // what the refused cases must never silently yield.
  Fixture reference;
  reference.Write({p1, p2});
  CKorSMatrix expected;
  expected.Open(reference.signal, 10 * kDt, 300 * kDt);
  expected.Calculate();
  ASSERT_FALSE(expected.HasError()) << expected.GetErrorText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    SignalOptions o;
    o.valueFormat = c.valueFormat;
    o.timeFormat = c.timeFormat;
    const std::string oneValue = c.oneValue;
    // Only port 1's Uo at step 100 is replaced. All other values are printed with the case's
    // formats.
    o.override = [oneValue](int step, int port, bool up) {
      return step == 100 && port == 0 && !up ? oneValue : std::string();
    };
    f.Write({p1, p2}, o);
    CKorSMatrix s;
    s.Open(f.signal, 10 * kDt, 300 * kDt);
    s.Calculate();
    if (c.error.empty()) {
      ASSERT_FALSE(s.HasError()) << s.GetErrorText();
      ASSERT_EQ(s.GetInputCount(), 2);
      for (size_t k = 0; k < 2; ++k) ExpectNear(s.GetRow()[k], expected.GetRow()[k], 1e-9);
    } else {
      EXPECT_TRUE(s.HasError());
      EXPECT_EQ(s.GetErrorText(), c.error + in + f.signal + "}");
    }
  }
}

// A data line whose column count is not 2 and 3 per port (a block number
// run into its value) is refused before anything is read.
TEST(KorTtoS, ColumnsNotInTriplesAreRefused) {
  Fixture f;
  // Each line has 7 fields: step, time, 21.0000000000, 0.5, the block number 3, 0.1 and 0.2. 7 is
  // not 2 plus a multiple of 3.
  std::string text = "#KOR_GROTS_Freq 1e9";
  for (int n = 0; n < 10; ++n)
    text += platform::FormatC("\r\n %9d %15.7g   21.0000000000 0.5 %4d 0.1 0.2", n, n * kDt, 3);
  smatrix_test::WriteBytes(f.signal, text);
  CKorSMatrix s;
  s.Open(f.signal, 0, 1);
  EXPECT_EQ(s.GetErrorText(),
            "Number of columns is 7 (not 2 and 3 per input: columns without a blank between "
            "them?) in file {" +
                f.signal + "}");
}

TEST(KorTtoS, LinesOfAnyLengthAndEitherLineEndReadAlike) {
  const Port p1{{1.3, 0.2}, {0.4, -0.7}};
  const Port p2{{}, {0.9, 1.1}};
  std::vector<C> rows[3];
  // The first and third runs share CRLF, so the third differs from the first only in line length.
  // The second differs only in its line end.
  const char* ends[3] = {"\r\n", "\n", "\r\n"};
  for (int k = 0; k < 3; ++k) {
    Fixture f;
    SignalOptions o;
    o.lineEnd = ends[k];
    // Each data line gets one padding before the time and three per port, 7 * 6000 = 42000 blanks
    // in all.
    if (k == 2) o.padding = std::string(6000, ' ');  // lines of far more than 10000 characters
    f.Write({p1, p2}, o);
    CKorSMatrix s;
    s.Open(f.signal, 10 * kDt, 300 * kDt);
    s.Calculate();
    ASSERT_FALSE(s.HasError()) << s.GetErrorText();
    rows[k] = s.GetRow();
  }
  // The rows are compared exactly: neither line end nor line length may change a single bit of the
  // result.
  EXPECT_EQ(rows[0], rows[1]);
  EXPECT_EQ(rows[0], rows[2]);
  ExpectNear(rows[2][1], p2.uo.Amplitude() / p1.up.Amplitude(), 1e-9);
}

// A FIFO at the signal file's name (nobody writes it) is refused at once
// instead of waiting for a writer.
TEST(KorTtoS, AFifoAtTheSignalFilesNameIsRefusedWithoutWaiting) {
  const std::string fifo = smatrix_test::ScratchDir() + "/fifo_signal.t";
  // The name is unlinked first so that mkfifo does not fail on a FIFO left by an earlier run.
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  CKorSMatrix s;
  auto opened = std::async(std::launch::async, [&] { s.Open(fifo, 0, 1); });
  const bool inTime = opened.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  // If Open is still blocked, opening the FIFO read-write without blocking gives it a writer and
  // releases the open. The wait below therefore cannot hang the test.
  if (!inTime) close(open(fifo.c_str(), O_RDWR | O_NONBLOCK));  // releases the open
  opened.wait();
  EXPECT_TRUE(inTime) << "the open waited for a writer";
  EXPECT_EQ(s.GetErrorText(), "Can't open file {" + fifo + "}: not a regular file");
  unlink(fifo.c_str());
}

TEST(KorTtoS, WindowNeedsSixPointsAndIncludesItsEnds) {
  Fixture f;
  SignalOptions o;
  o.steps = 20;
  f.Write({{{1.0, 0.0}, {0.5, 0.3}}}, o);
  CKorSMatrix s;
  // Steps 3 to 7 inclusive are 5 points, one short of the six required. Steps 3 to 8 are 6 points
  // and are accepted.
  s.Open(f.signal, 3 * kDt, 7 * kDt);
  EXPECT_EQ(s.GetErrorText(),
            platform::FormatC("nPoint is %d ( <=5 ) ( Tmin=%lg; Tmax=%lg ) in file {%s}", 5,
                              3 * kDt, 7 * kDt, f.signal.c_str()));
  // Clear drops the error of the refused window so that the same object can open again.
  s.Clear();
  s.Open(f.signal, 3 * kDt, 8 * kDt);
  ASSERT_FALSE(s.HasError()) << s.GetErrorText();
  EXPECT_EQ(s.GetPointCount(), 6);
  EXPECT_EQ(s.GetInputCount(), 1);
  EXPECT_EQ(s.GetFrequency(), kFreq);
}

TEST(KorTtoS, FailuresCarryTheirTexts) {
  Fixture f;
  const Port excited{{1.0, 0.0}, {0.5, 0.3}};
  const Port quiet{{}, {0.2, 0.1}};
  const std::string in = " in file {" + f.signal + "}";
  struct Case {
    const char* what;
    std::function<void()> prepare;
    double tmin, tmax;
    std::string expected;
  };
  auto write = [&](std::vector<Port> ports, SignalOptions o = {}) {
    // Ports and options are captured by value and f by reference. The file is written only when
    // the case's prepare runs, just before its Compute.
    return [=, &f] { f.Write(ports, o); };
  };
  SignalOptions nanUo;
  nanUo.override = [](int step, int port, bool up) {
    // port is the 0-based index, so the NaN at port index 1 is reported as input 2 and the Inf at
    // index 0 as input 1.
    return step == 150 && port == 1 && !up ? " nan" : "";
  };
  SignalOptions infUo;
  infUo.override = [](int step, int port, bool up) {
    return step == 150 && port == 0 && !up ? " inf" : "";
  };
  const std::vector<Case> cases = {
      {"window reversed", write({excited}), 5e-9, 5e-9, "Tmax <= Tmin"},
      {"missing file", [&] { std::filesystem::remove(f.signal); }, 0, 1,
       "Can't open file {" + f.signal + "}: No such file or directory"},
      {"two excited", write({excited, excited}), 0, 1, "Not one is exited of inputs" + in},
      {"none excited", write({quiet, quiet}), 0, 1, "There are no exited inputs" + in},
      {"diverged outgoing wave", write({excited, quiet}, nanUo), 0, 1,
       "S of input 2 is not a number (NaN or Inf: the field of the calculation diverged)" + in},
      {"infinite outgoing wave", write({excited, quiet}, infUo), 0, 1,
       "S of input 1 is not a number (NaN or Inf: the field of the calculation diverged)" + in},
      {"bad time", [&] { smatrix_test::WriteBytes(f.signal, "#KOR_GROTS_Freq 1e9\r\n x 1 2 3 4"); },
       0, 1, "Can't read time" + in},
      {"no ports",
       [&] {
         std::string text = "#KOR_GROTS_Freq 1e9";
         for (int n = 0; n < 10; ++n) text += platform::FormatC("\r\n %d %g 2 1", n, n * kDt);
         smatrix_test::WriteBytes(f.signal, text);
       },
       0, 1, "Number of Input is 0 ( < 1 )" + in},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    // Each case starts without an S-matrix file, so the check below proves that a failed
    // computation creates none.
    std::filesystem::remove(f.smatrix);
    CKorTtoS ttos;
    ttos.Compute(f.signal, f.smatrix, c.tmin, c.tmax, kFreq);
    EXPECT_TRUE(ttos.HasError());
    EXPECT_EQ(ttos.GetErrorText(), c.expected);
    EXPECT_FALSE(std::filesystem::exists(f.smatrix));
  }
}

TEST(KorTtoS, UnitIncidentWaveLeavesTheAveragesUndivided) {
  Fixture f;
  for (double up : {1.0002, 1.002}) {
    f.Write({{{up, 0.0}, {0.5, 0.3}}});
    CKorSMatrix s;
    s.Open(f.signal, 0, 300 * kDt);
    s.Calculate();
    ASSERT_FALSE(s.HasError()) << s.GetErrorText();
    // |a - 1|^2 = 4e-8 stays below 1e-6; 4e-6 does not.
    const double divisor = up == 1.0002 ? 1.0 : up;
    ExpectNear(s.GetRow()[0], std::polar(0.5 / divisor, 0.3), 1e-9);
  }
}

TEST(KorTtoS, ARowWrittenUnderAnotherFrequencyIsNoted) {
  Fixture f;
  // The second port's wave arrives at step 30 and the window starts at 0, so the zero-pairs note
  // is made as well as the frequency note.
  f.Write({{{1.0, 0.0}, {0.5, 0.3}}, {{}, {0.1, 0.0, 30}}});
  CKorTtoS ttos;
  ttos.Compute(f.signal, f.smatrix, 0, 300 * kDt, 1.01e9);
  ASSERT_FALSE(ttos.HasError()) << ttos.GetErrorText();
  const std::string frequencyNote = platform::FormatC(
      "S of file {%s} is calculated at FREQ = %lg Hz of the .t, but is written under the frequency "
      "%lg Hz (the X "
      "value of the row); if X is a frequency, put the FREQ of the task there",
      f.signal.c_str(), kFreq, 1.01e9);
  const std::string& note = ttos.GetNoteText();
  ASSERT_GT(note.size(), frequencyNote.size() + 2);
  // The window note comes first and the frequency note is appended after "; ".
  EXPECT_EQ(note.substr(note.size() - frequencyNote.size() - 2), "; " + frequencyNote);
  EXPECT_EQ(note.find("the SMATRIX window"), 0u);
  SMatrixFileContents file;
  ASSERT_EQ(file.Read(f.smatrix), 0);
  ASSERT_EQ(file.recordCount(), 1);
  // The record is keyed by the frequency passed to Compute, 1.01e9, not by the FREQ of the signal
  // file.
  EXPECT_NEAR(file.frequency(0), 1.01e9, 1e-6);
}

TEST(KorTtoS, WithNotesSuppressedNeitherNoteIsMade) {
  // Zero pairs in the window and a row stored away from FREQ: both notes
  // would be made, and the row is the same either way.
  Fixture f;
  f.Write({{{1.0, 0.0}, {0.5, 0.3}}, {{}, {0.1, 0.0, 30}}});
  CKorTtoS noted;
  noted.Compute(f.signal, f.smatrix, 0, 300 * kDt, 1.01e9);
  ASSERT_FALSE(noted.HasError()) << noted.GetErrorText();
  ASSERT_NE(noted.GetNoteText(), "");
  CKorTtoS quiet;
  quiet.SuppressNotes();
  for (int run = 0; run < 2; ++run) {  // the choice outlives a new computation
    quiet.Compute(f.signal, f.smatrix, 0, 300 * kDt, 1.01e9);
    ASSERT_FALSE(quiet.HasError()) << quiet.GetErrorText();
    EXPECT_EQ(quiet.GetNoteText(), "");
    EXPECT_EQ(quiet.GetSMatrix().GetRow(), noted.GetSMatrix().GetRow());
  }
}

TEST(KorTtoS, AFailedStoreIsReported) {
  Fixture f;
  f.Write({{{1.0, 0.0}, {0.5, 0.3}}});
  // A non-empty file that does not read as an S-matrix file makes StoreSMatrixColumn return -2
  // without touching it. Its reason text ends the error, and its bytes stay as they were.
  smatrix_test::WriteBytes(f.smatrix, "not an S-matrix file");
  CKorTtoS ttos;
  ttos.Compute(f.signal, f.smatrix, 0, 300 * kDt, kFreq);
  EXPECT_EQ(ttos.GetErrorText(), "Save: error when save to " + f.smatrix + " from file {" +
                                     f.signal + "}: not an S-matrix file");
  EXPECT_EQ(smatrix_test::ReadBytes(f.smatrix), "not an S-matrix file");
  // The same object computes again from a clean state.
  std::filesystem::remove(f.smatrix);
  ttos.Compute(f.signal, f.smatrix, 0, 300 * kDt, kFreq);
  EXPECT_FALSE(ttos.HasError()) << ttos.GetErrorText();
}
