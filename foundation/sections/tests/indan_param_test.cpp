/*
 * Tests the #PARM parameter record CKorVXH_IndanParam as the task reader drives it. Lines go
 * through ParseLine, which converts them to SI units with the unit lines above them, then Validate
 * checks them and sizes the grid. The StepRecordsTest fixture supplies param_, error_, context_
 * and Parm; tests that pass true to Parm expect Validate's messages. The record also remembers its
 * first error, keeps units and values from step to step, and switches the angle unit of the
 * current expression context. The last test covers the process-wide mechanical time step.
 */
#include "foundation/sections/indan_param.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "foundation/sections/mechanical_time_step.h"
#include "foundation/task/tests/step_records_fixture.h"

using namespace kor;

using ::testing::StartsWith;

using ParamTest = StepRecordsTest;

// A fresh record starts in mm (factor 0.001), s, GHz (factor 1e9), radian, Tl and m3, with no
// grid, so nX is 0.
TEST_F(ParamTest, DefaultsAreMillimetreSecondGigahertzRadian) {
  EXPECT_EQ(param_.GetLongUnitName(), "mm");
  EXPECT_EQ(param_.GetLongUnitFactor(), 0.001);
  EXPECT_EQ(param_.GetUnitName(UnitKind::kTime), "s");
  EXPECT_EQ(param_.GetFreqUnitName(), "GHz");
  EXPECT_EQ(param_.GetFreqUnitFactor(), 1e9);
  EXPECT_EQ(param_.GetUnitName(UnitKind::kAngle), "radian");
  EXPECT_EQ(param_.GetUnitName(UnitKind::kMagnetic), "Tl");
  EXPECT_EQ(param_.GetUnitName(UnitKind::kConcentration), "m3");
  EXPECT_EQ(param_.GetMechanicalTimeStep(), 3.4028234663852886e38);
  EXPECT_EQ(param_.GetNX(), 0);
}

// One conversion case: the unit line is parsed before the value line, and read picks the getter
// whose SI result is compared.
struct UnitCase {
  const char* unitLine;
  const char* valueLine;
  double expected;  // hand-computed SI value
  double (*read)(const CKorVXH_IndanParam&);
};

// GetBounds fills x min, x max, y min and y max in that order; only the first is returned.
double ReadXMin(const CKorVXH_IndanParam& p) {
  double a, b, c, d;
  p.GetBounds(a, b, c, d);
  return a;
}
double ReadTmax(const CKorVXH_IndanParam& p) {
  return p.GetTmax();
}
double ReadFreq(const CKorVXH_IndanParam& p) {
  return p.GetFreq();
}
double ReadHeight(const CKorVXH_IndanParam& p) {
  return p.GetHeight();
}
double ReadMechanical(const CKorVXH_IndanParam& p) {
  return p.GetMechanicalTimeStep();
}

// The expected value is the written number times the unit factor, e.g. "TIME_UNIT ns;" with "TIME
// 0; 10;" gives Tmax 10 * 1e-9 = 1e-8 s, and "FREQ 100;" in MHz gives 1e8 Hz.
TEST_F(ParamTest, UnitConversions) {
  const UnitCase cases[] = {
      {"LONG_UNIT m;", "X_MIN 2.5;", 2.5, ReadXMin},
      {"LONG_UNIT cm;", "X_MIN 2.5;", 0.025, ReadXMin},
      {"LONG_UNIT mm;", "X_MIN 2.5;", 0.0025, ReadXMin},
      {"LONG_UNIT cm;", "HEIGHT 3;", 0.03, ReadHeight},
      {"TIME_UNIT s;", "TIME 0; 4;", 4.0, ReadTmax},
      {"TIME_UNIT ms;", "TIME 0; 4;", 0.004, ReadTmax},
      {"TIME_UNIT mks;", "TIME 0; 4;", 4e-6, ReadTmax},
      {"TIME_UNIT ns;", "TIME 0; 10;", 1e-8, ReadTmax},
      {"TIME_UNIT ps;", "TIME 0; 4;", 4e-12, ReadTmax},
      {"TIME_UNIT ps;", "DELTA_T_MECHANICAL 3;", 3e-12, ReadMechanical},
      {"FREQ_UNIT GHz;", "FREQ 3;", 3e9, ReadFreq},
      {"FREQ_UNIT MHz;", "FREQ 100;", 1e8, ReadFreq},
      {"FREQ_UNIT kHz;", "FREQ 7;", 7000.0, ReadFreq},
      {"FREQ_UNIT Hz;", "FREQ 7;", 7.0, ReadFreq},
  };
  for (const UnitCase& c : cases) {
    CKorVXH_IndanParam p;
    CKorLibError e;
    // The unit line must come first, because a length, time or frequency unit written after its
    // value is refused (see LineMessages).
    p.ParseLine(c.unitLine, e);
    p.ParseLine(c.valueLine, e);
    // Each case has its own record and error, so a failure in one case cannot stop the later ones.
    ASSERT_FALSE(e.IsError()) << c.unitLine << " " << c.valueLine << ": " << e.GetText();
    EXPECT_DOUBLE_EQ(c.read(p), c.expected) << c.unitLine << " " << c.valueLine;
  }
}

// With no FREQ_UNIT line the default GHz factor applies: 2 * 1e9 = 2e9 Hz.
TEST_F(ParamTest, FrequencyWithoutUnitLineIsGigahertz) {
  Parm({"FREQ 2;"});
  EXPECT_EQ(param_.GetFreq(), 2e9);
}

// The blank in "0. 5" is removed before evaluation, so DELTA is 0.5 mm = 0.0005 m. The time step
// is DELTA times 2.358654336633344e-9 s per metre, and DELTA alone sets the seen bit of value 16.
TEST_F(ParamTest, DeltaSetsTimeStepAndBlanksInsideValuesAreRemoved) {
  Parm({"DELTA 0. 5;"});
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  EXPECT_DOUBLE_EQ(param_.GetDelta(), 0.0005);
  EXPECT_DOUBLE_EQ(param_.GetTimeStep(), 0.0005 * 2.358654336633344e-9);
  EXPECT_EQ(param_.GetSeenMask(), 16u);
}

TEST_F(ParamTest, LineEndIsIgnored) {
  // The "\r\n" and "\n" ends are cut off before the ';' check, so both lines are accepted.
  Parm({"X_MIN 3;\r\n", "Y_MIN 4;\n"});
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  // X_MIN and Y_MIN set the seen bits 1 and 4, which together give 5.
  EXPECT_EQ(param_.GetSeenMask(), 5u);
}

// The lines are fed in order to one record; message is the error text expected after them.
struct MessageCase {
  std::vector<const char*> lines;
  const char* message;
};

// The cases cover an unknown keyword, a missing final ';', a length, time or frequency unit that
// follows a value of its kind, a word outside the list, and the B and N words that are listed but
// refused because only Tl and m3 are computed.
TEST_F(ParamTest, LineMessages) {
  const MessageCase cases[] = {
      {{"XMIN 1;"}, "Unknown keyword {XMIN 1;}"},
      {{"TIME 0; 10"}, "Missing separator ';' in {TIME 0; 10}"},
      {{"X_MIN 1"}, "Missing separator ';' in {X_MIN 1}"},
      {{"LONG_UNIT mm"}, "Missing separator ';' in {LONG_UNIT mm}"},
      {{"X_MIN 0;", "LONG_UNIT cm;"},
       "{LONG_UNIT cm;}: the unit is written after its value (X_MIN, X_MAX, Y_MIN, Y_MAX, DELTA, "
       "HEIGHT) in the section #PARM. A unit acts only on the lines below it - move the line of "
       "the unit above the values"},
      {{"HEIGHT 1;", "LONG_UNIT m;"},
       "{LONG_UNIT m;}: the unit is written after its value (X_MIN, X_MAX, Y_MIN, Y_MAX, DELTA, "
       "HEIGHT) in the section #PARM. A unit acts only on the lines below it - move the line of "
       "the unit above the values"},
      {{"DELTA_T_MECHANICAL 1;", "TIME_UNIT ns;"},
       "{TIME_UNIT ns;}: the unit is written after its value (TIME, DELTA_T) in the section "
       "#PARM. A unit acts only on the lines below it - move the line of the unit above the "
       "values"},
      {{"FREQ 1;", "FREQ_UNIT MHz;"},
       "{FREQ_UNIT MHz;}: the unit is written after its value (FREQ ) in the section #PARM. A "
       "unit acts only on the lines below it - move the line of the unit above the values"},
      {{"LONG_UNIT km;"}, "{LONG_UNIT km;}use following LONG_UNIT : m, cm, mm"},
      {{"TIME_UNIT us;"}, "{TIME_UNIT us;}use following TIME_UNIT : s, ms, mks, ns, ps"},
      {{"FREQ_UNIT THz;"}, "{FREQ_UNIT THz;}use following FREQ_UNIT : GHz, MHz, kHz, Hz"},
      {{"ANGLE_UNIT deg;"}, "{ANGLE_UNIT deg;}use following ANGLE_UNIT : radian, gradus"},
      {{"B_UNIT T;"}, "{B_UNIT T;}use following B_UNIT : Tl, mTl, mkTl"},
      {{"N_UNIT m2;"}, "{N_UNIT m2;}use following N_UNIT : m3, cm3, mm3"},
      {{"B_UNIT mTl;"},
       "{B_UNIT mTl;}: the kernel calculates B only in Tl (B_UNIT Tl;) - write B in Tl and "
       "B_UNIT Tl;"},
      {{"B_UNIT mkTl;"},
       "{B_UNIT mkTl;}: the kernel calculates B only in Tl (B_UNIT Tl;) - write B in Tl and "
       "B_UNIT Tl;"},
      {{"N_UNIT cm3;"},
       "{N_UNIT cm3;}: the kernel calculates N only in m^-3 (N_UNIT m3;) - write N in m^-3 and "
       "N_UNIT m3;"},
      {{"N_UNIT mm3;"},
       "{N_UNIT mm3;}: the kernel calculates N only in m^-3 (N_UNIT m3;) - write N in m^-3 and "
       "N_UNIT m3;"},
  };
  for (const MessageCase& c : cases) {
    CKorVXH_IndanParam p;
    CKorLibError e;
    // Once a line fails, the record gives the same error for every later line, so the text is that
    // of the first failing line.
    for (const char* line : c.lines) p.ParseLine(line, e);
    EXPECT_EQ(e.GetText(), c.message) << c.lines.back();
  }
}

// The order rule applies only to length, time and frequency, so ANGLE_UNIT, B_UNIT and N_UNIT may
// follow values.
TEST_F(ParamTest, UnitsWithoutOrderRuleMayFollowValues) {
  Parm({"X_MIN 1;", "FREQ 1;", "TIME 0;1;", "ANGLE_UNIT gradus;", "B_UNIT Tl;", "N_UNIT m3;"});
  EXPECT_FALSE(error_.IsError()) << ErrorText();
}

// The message starts with the line in braces and the blank-free field "2*", then adds the
// evaluator's reason, so it is longer than that prefix.
TEST_F(ParamTest, EvaluationFailureNamesLineAndField) {
  Parm({"X_MIN 2 * ;"});
  EXPECT_THAT(ErrorText(), StartsWith("In{X_MIN 2 * ;}{2*}"));
  EXPECT_GT(ErrorText().size(), std::string("In{X_MIN 2 * ;}{2*}").size());
}

// A failed X_MIN leaves the earlier 4 mm (0.004 m). A TIME line that lacks its second ';' has
// already stored Tmin 5, keeps Tmax 2 and sets no Time seen bit.
TEST_F(ParamTest, FailedValueKeepsEarlierValueExceptTminOfTime) {
  {
    CKorVXH_IndanParam p;
    CKorLibError e;
    p.ParseLine("X_MIN 4;", e);
    p.ParseLine("X_MIN 2*;", e);
    EXPECT_TRUE(e.IsError());
    double xMin, xMax, yMin, yMax;
    p.GetBounds(xMin, xMax, yMin, yMax);
    EXPECT_DOUBLE_EQ(xMin, 0.004);
  }
  CKorVXH_IndanParam p;
  CKorLibError e;
  p.ParseLine("TIME 1; 2;", e);
  // Clearing the mask lets the check below show that the failed TIME line did not set its bit.
  p.ClearSeenMask();
  p.ParseLine("TIME 5; 9", e);
  EXPECT_EQ(e.GetText(), "Missing separator ';' in {TIME 5; 9}");
  EXPECT_EQ(p.GetTmin(), 5.0);
  EXPECT_EQ(p.GetTmax(), 2.0);
  EXPECT_EQ(p.GetSeenMask() & kSeenTime, 0u);
}

// The record stores its first error: a later call, even with a fresh error object, gets that
// message again and sets no seen bit until Reset.
TEST_F(ParamTest, RecordErrorStopsLaterLinesUntilReset) {
  CKorLibError first;
  param_.ParseLine("BOGUS 1;", first);
  CKorLibError later;
  param_.ParseLine("X_MIN 1;", later);
  EXPECT_EQ(later.GetText(), "Unknown keyword {BOGUS 1;}");
  EXPECT_EQ(param_.GetSeenMask(), 0u);
  param_.Reset();
  CKorLibError afterReset;
  param_.ParseLine("X_MIN 1;", afterReset);
  EXPECT_FALSE(afterReset.IsError());
}

// When the caller's error is already set, ParseLine and Validate do nothing: the text stays
// "earlier" and no seen bit is set.
TEST_F(ParamTest, CallerErrorIsLeftAlone) {
  CKorLibError e;
  e.SetError("earlier");
  param_.ParseLine("X_MIN 1;", e);
  param_.Validate(e);
  EXPECT_EQ(e.GetText(), "earlier");
  EXPECT_EQ(param_.GetSeenMask(), 0u);
}

// Missing keys are listed in the fixed order X_MIN, X_MAX, Y_MIN, Y_MAX, DELTA, TIME, FREQ. The
// values in the messages are SI, e.g. Y_MIN 5 mm is shown as 0.005. FREQ 1e300 GHz is 1e309 Hz,
// which is inf. At 1e11 Hz the wavelength is 0.00299792458 m, and a fifth of it is 0.599585 mm,
// below DELTA 1 mm.
TEST_F(ParamTest, ValidateMessages) {
  const MessageCase cases[] = {
      {{"X_MIN 0;", "X_MAX 1;", "Y_MIN 0;", "Y_MAX 1;", "FREQ 1;"},
       "Section #PARM: missing DELTA, TIME. Every step is an independent task: write X_MIN, "
       "X_MAX, Y_MIN, Y_MAX, DELTA, TIME, FREQ in the section #PARM of every step (they are not "
       "taken from the previous step)"},
      {{},
       "Section #PARM: missing X_MIN, X_MAX, Y_MIN, Y_MAX, DELTA, TIME, FREQ. Every step is an "
       "independent task: write X_MIN, X_MAX, Y_MIN, Y_MAX, DELTA, TIME, FREQ in the section "
       "#PARM of every step (they are not taken from the previous step)"},
      {{"X_MIN 0;", "X_MAX 1;", "Y_MIN 5;", "Y_MAX 5;", "DELTA 1;", "TIME 0;1;", "FREQ 1;"},
       "Section #PARM Ymin(0.005) >= Ymax(0.005)"},
      {{"X_MIN 2;", "X_MAX 1;", "Y_MIN 0;", "Y_MAX 5;", "DELTA 1;", "TIME 0;1;", "FREQ 1;"},
       "Section #PARM Xmin(0.002) >= Xmax(0.001)"},
      {{"X_MIN 0;", "X_MAX 1;", "Y_MIN 0;", "Y_MAX 5;", "DELTA 1;", "TIME 5;5;", "FREQ 1;"},
       "Section #PARM Tmin(5) >= Tmax(5)"},
      {{"X_MIN 0;", "X_MAX 1;", "Y_MIN 0;", "Y_MAX 5;", "DELTA -1;", "TIME 0;1;", "FREQ 1;"},
       "Section #PARM Delta(-0.001) <= 0"},
      {{"X_MIN 0;", "X_MAX 1;", "Y_MIN 0;", "Y_MAX 5;", "DELTA 1;", "TIME 0;1;", "FREQ 0;"},
       "Section #PARM Freq(0) <= 0"},
      // 1e300 GHz is beyond the range of a double.
      {{"X_MIN 0;", "X_MAX 1;", "Y_MIN 0;", "Y_MAX 5;", "DELTA 1;", "TIME 0;1;", "FREQ 1e300;"},
       "Section #PARM: FREQ is not a finite number (inf)"},
      // Wavelength 299792458 / 1e11 m; limit one fifth of it, shown in mm.
      {{"X_MIN 0;", "X_MAX 10;", "Y_MIN 0;", "Y_MAX 5;", "DELTA 1;", "TIME 0;1;", "FREQ 100;"},
       "Section #PARM Delta(0.001) > WaveLenght(0.00299792)/5; make please parameter DELTA  less "
       "than 0.599585 mm"},
  };
  for (const MessageCase& c : cases) {
    CKorVXH_IndanParam p;
    CKorLibError e;
    for (const char* line : c.lines) p.ParseLine(line, e);
    // Validate runs once, after every line of the section has been parsed.
    p.Validate(e);
    EXPECT_EQ(e.GetText(), c.message) << (c.lines.empty() ? "" : c.lines.back());
  }
}

// After Validate, nX covers the written span plus one extra cell, and x max is moved to xMin + (nX
// - 1) * DELTA. With DELTA 1 m, X_MAX 10 and 10.5 both give 12 nodes and 11 m, 9.9 gives 11 nodes
// and 10 m, 0.5 gives 2 nodes and 1 m, and 9.99999999 counts as 10.
TEST_F(ParamTest, GridIsAlignedOneCellBeyondTheWrittenMaximum) {
  struct {
    const char* xMax;
    int nX;
    double alignedXMax;
  } cases[] = {{"X_MAX 10;", 12, 11.0},
               {"X_MAX 10.5;", 12, 11.0},
               {"X_MAX 9.99999999;", 12, 11.0},
               {"X_MAX 9.9;", 11, 10.0},
               {"X_MAX 0.5;", 2, 1.0}};
  for (const auto& c : cases) {
    CKorVXH_IndanParam p;
    CKorLibError e;
    // FREQ 10 MHz gives a wavelength near 30 m, so DELTA 1 m passes the wavelength check.
    for (const char* line : {"LONG_UNIT m;", "FREQ_UNIT MHz;", "X_MIN 0;", c.xMax, "Y_MIN 0;",
                             "Y_MAX 4;", "DELTA 1;", "TIME 0;1;", "FREQ 10;"}) {
      p.ParseLine(line, e);
    }
    p.Validate(e);
    ASSERT_FALSE(e.IsError()) << e.GetText();
    double xMin, xMax, yMin, yMax;
    p.GetBounds(xMin, xMax, yMin, yMax);
    EXPECT_EQ(p.GetNX(), c.nX) << c.xMax;
    EXPECT_DOUBLE_EQ(xMax, c.alignedXMax) << c.xMax;
    // The written x max is kept apart from the aligned one; c.xMax + 6 skips "X_MAX " and atof
    // stops at ';'. LONG_UNIT m makes the written and SI values equal.
    EXPECT_DOUBLE_EQ(p.GetXMaxAsWritten(), std::atof(c.xMax + 6)) << c.xMax;
    EXPECT_EQ(p.GetNY(), 6);
    EXPECT_DOUBLE_EQ(yMax, 5.0);
  }
}

// The X span of 10 m at DELTA 1e-12 m needs about 1e13 nodes, more than an int holds. FREQ 1 Hz
// keeps the wavelength check from failing first.
TEST_F(ParamTest, GridTooLargeForAnIntIsAnErrorNamingTheSection) {
  Parm({"LONG_UNIT m;", "FREQ_UNIT Hz;", "X_MIN 0;", "X_MAX 10;", "Y_MIN 0;", "Y_MAX 1e-11;",
        "DELTA 1e-12;", "TIME 0;1;", "FREQ 1;"},
       true);
  EXPECT_THAT(ErrorText(), StartsWith("Section #PARM: the grid would have "));
  EXPECT_THAT(ErrorText(),
              ::testing::HasSubstr(" nodes along X (from 0 m to 10 m with DELTA 1e-12 m)"));
}

// The span from -1e308 to 1e308 overflows to inf, so the count is inf, the message names it, and
// nX stays 0.
TEST_F(ParamTest, GridSpanBeyondTheRangeOfADoubleIsAnError) {
  Parm({"LONG_UNIT m;", "FREQ_UNIT Hz;", "X_MIN -1e308;", "X_MAX 1e308;", "Y_MIN 0;", "Y_MAX 1;",
        "DELTA 1;", "TIME 0;1;", "FREQ 1;"},
       true);
  EXPECT_EQ(ErrorText(),
            "Section #PARM: the grid would have inf nodes along X (from -1e+308 m to 1e+308 m with "
            "DELTA 1 m), at most 2147483647 are supported - make DELTA larger or the box smaller");
  EXPECT_EQ(param_.GetNX(), 0);
}

// The count is truncated: 1e-9 / 2.358654336633344e-12 = 423.97 gives 423. A count below 1 gives
// 0, as does one beyond an int, such as 1 s / 2.36e-12 ≈ 4.2e11. Without DELTA the count is also
// 0.
TEST_F(ParamTest, TimeStepCount) {
  ValidMillimetreStep();
  // dt = 1e-3 m * 2.358654336633344e-9 s/m; 1 ns / dt = 423.968...
  EXPECT_DOUBLE_EQ(param_.GetTimeStep(), 2.358654336633344e-12);
  EXPECT_EQ(param_.GetStepCount(), 423);
  EXPECT_EQ(param_.GetTmin(), 0.0);
  EXPECT_DOUBLE_EQ(param_.GetTmax(), 1e-9);

  CKorVXH_IndanParam shortRun;
  CKorLibError e;
  shortRun.ParseLine("DELTA 1;", e);
  shortRun.ParseLine("TIME 0; 1e-12;", e);
  EXPECT_EQ(shortRun.GetStepCount(), 0);
  CKorVXH_IndanParam longRun;
  longRun.ParseLine("DELTA 1;", e);
  longRun.ParseLine("TIME 0; 1;", e);  // 4.2e11 steps
  EXPECT_EQ(longRun.GetStepCount(), 0);
  CKorVXH_IndanParam noDelta;
  EXPECT_EQ(noDelta.GetStepCount(), 0);
}

// Units and values stay in the record from one Parm call (step) to the next, while the seen mask,
// and so the missing-key check, is per step.
TEST_F(ParamTest, UnitsAndValuesCarryOverStepsWhileRequiredKeysAreTestedPerStep) {
  Parm({"LONG_UNIT cm;", "X_MIN 0;", "X_MAX 10;", "Y_MIN 0;", "Y_MAX 5;", "DELTA 1;", "TIME 0;1;",
        "FREQ 1;"},
       true);
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  // Step 2: the centimetre stays in force.
  Parm({"X_MIN 1;", "X_MAX 10;", "Y_MIN 0;", "Y_MAX 5;", "DELTA 1;", "TIME 0;1;", "FREQ 1;"}, true);
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  double xMin, xMax, yMin, yMax;
  param_.GetBounds(xMin, xMax, yMin, yMax);
  EXPECT_DOUBLE_EQ(xMin, 0.01);
  // Step 3: a unit line at the start of the step is accepted and applies.
  Parm({"LONG_UNIT mm;", "X_MIN 1;", "X_MAX 10;", "Y_MIN 0;", "Y_MAX 5;", "DELTA 1;", "TIME 0;1;",
        "FREQ 1;"},
       true);
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  param_.GetBounds(xMin, xMax, yMin, yMax);
  EXPECT_DOUBLE_EQ(xMin, 0.001);
  // Step 4 must state the keys again.
  Parm({"X_MIN 1;", "X_MAX 10;", "Y_MIN 0;", "Y_MAX 5;", "FREQ 1;"}, true);
  EXPECT_THAT(ErrorText(), StartsWith("Section #PARM: missing DELTA, TIME."));
}

// The other thread sets the global context to radians. ANGLE_UNIT gradus then changes only the
// context bound to this test, so sin(90) evaluates to 1, i.e. 1 mm = 0.001 m.
TEST_F(ParamTest, AngleUnitSwitchesTheCurrentContextOnly) {
  std::thread([] { SetTrigInRadians(1); }).join();  // the global context in radians
  Parm({"ANGLE_UNIT gradus;"});
  EXPECT_EQ(param_.GetAngleUnitFactor(), 0.01745329251993889);
  // Later expressions take degrees, also in later steps.
  Parm({"X_MIN sin(90);"});
  double xMin, xMax, yMin, yMax;
  param_.GetBounds(xMin, xMax, yMin, yMax);
  EXPECT_DOUBLE_EQ(xMin, 0.001);
  EXPECT_DOUBLE_EQ(context_.context().trigAngleFactor, 0.017453292519943295);

  // The global context (used by threads that bound none) is not touched.
  double globalFactor = 0.0;
  std::thread other([&] { globalFactor = CurrentExpressionContext()->trigAngleFactor; });
  other.join();
  EXPECT_EQ(globalFactor, 1.0);

  // Reset and a record's destruction return the current context to radians.
  param_.Reset();
  EXPECT_EQ(context_.context().trigAngleFactor, 1.0);
  Parm({"ANGLE_UNIT gradus;"});
  { CKorVXH_IndanParam temporary; }
  EXPECT_EQ(context_.context().trigAngleFactor, 1.0);
}

// The later ANGLE_UNIT radian wins, so asin(1) is π/2 radians, scaled by mm.
TEST_F(ParamTest, GradusThenRadianInOneSection) {
  Parm({"ANGLE_UNIT gradus;", "ANGLE_UNIT radian;", "X_MIN asin(1);"});
  double xMin, xMax, yMin, yMax;
  param_.GetBounds(xMin, xMax, yMin, yMax);
  EXPECT_NEAR(xMin, 0.001 * 3.141592653589793 / 2, 1e-15);
  EXPECT_EQ(param_.GetAngleUnitFactor(), 1.0);
}

// CopyFrom brings over units, grid, height and step count, but the copy's seen mask is 0, so the
// copy must still state its keys.
TEST_F(ParamTest, CopyFromTakesEverythingButTheSeenMask) {
  ValidMillimetreStep();
  Parm({"HEIGHT 2;"});
  CKorVXH_IndanParam copy;
  copy.CopyFrom(param_);
  EXPECT_EQ(copy.GetSeenMask(), 0u);
  EXPECT_EQ(copy.GetNX(), param_.GetNX());
  EXPECT_EQ(copy.GetNY(), param_.GetNY());
  EXPECT_EQ(copy.GetHeight(), 0.002);
  EXPECT_EQ(copy.GetUnitName(UnitKind::kTime), "ns");
  EXPECT_EQ(copy.GetStepCount(), param_.GetStepCount());
}

// Nodes are numbered row by row as j * nX + i; node 13 is (1, 1) and node 83 = 6 * 12 + 11 is (11,
// 6). NearestNode rounds each coordinate and clamps it to the grid. NearestInnerNode also keeps
// the column within 1..nX-2 but leaves the row as it is, e.g. (0.4, 3) gives 36 and 37.
TEST_F(ParamTest, NodeIndexAndCoordinateMapping) {
  // X 0..10 mm, DELTA 1 mm: nX 12 (X_MAX 11 mm); Y 0..5 mm: nY 7 (Y_MAX 6 mm).
  ValidMillimetreStep();
  ASSERT_EQ(param_.GetNX(), 12);
  ASSERT_EQ(param_.GetNY(), 7);
  const double mm = 0.001;
  EXPECT_DOUBLE_EQ(param_.NodeX(13), 1 * mm);
  EXPECT_DOUBLE_EQ(param_.NodeY(13), 1 * mm);
  EXPECT_DOUBLE_EQ(param_.NodeX(83), 11 * mm);
  EXPECT_DOUBLE_EQ(param_.NodeY(83), 6 * mm);

  struct {
    double x, y;
    int64_t nearest, inner;
  } cases[] = {
      {5.4, 2.6, 12 * 3 + 5, 12 * 3 + 5},
      {5.6, 2.4, 12 * 2 + 6, 12 * 2 + 6},
      {-100, -100, 0, 1},  // nearest corner
      {100, 100, 12 * 7 - 1, 12 * 7 - 2},
      {10.6, 0, 11, 10},  // within half a cell of X_MAX
      {10.4, 0, 10, 10},
      {9.4, 1, 12 + 9, 12 + 9},    // 9.4 < 11 - 1.5
      {9.6, 1, 12 + 10, 12 + 10},  // inner: second-to-last
      {1.4, 3, 36 + 1, 36 + 1},    // inner: second node
      {0.4, 3, 36, 37},
      {-3, 5.6, 72, 73},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(param_.NearestNode(c.x * mm, c.y * mm), c.nearest) << c.x << "," << c.y;
    EXPECT_EQ(param_.NearestInnerNode(c.x * mm, c.y * mm), c.inner) << c.x << "," << c.y;
  }
  // Points up to half a cell outside the first or last node still count as inside.
  EXPECT_EQ(param_.IsInsideGrid(11.4 * mm, 0), 1);
  EXPECT_EQ(param_.IsInsideGrid(11.6 * mm, 0), 0);
  EXPECT_EQ(param_.IsInsideGrid(0, -0.6 * mm), 0);
  EXPECT_EQ(param_.IsInsideGrid(-0.4 * mm, 6.4 * mm), 1);
  // Valid indexes run from 0 to nX * nY - 1 = 83.
  EXPECT_EQ(param_.IsValidNode(83), 1);
  EXPECT_EQ(param_.IsValidNode(84), 0);
  EXPECT_EQ(param_.IsValidNode(-1), 0);
}

// With no grid, NearestNode gives -1, IsInsideGrid gives 0 and NodeX gives 0.
TEST_F(ParamTest, NoGridMeansNoNode) {
  EXPECT_EQ(param_.NearestNode(0, 0), -1);
  EXPECT_EQ(param_.IsInsideGrid(0, 0), 0);
  EXPECT_EQ(param_.NodeX(5), 0.0);
}

// Before Validate the extra aligned cell is not added, so nX is int(span / DELTA) + 1.
TEST_F(ParamTest, GridSizeBeforeValidation) {
  Parm({"LONG_UNIT m;", "X_MIN 0;", "X_MAX 10.5;", "Y_MIN 0;", "Y_MAX 2;", "DELTA 1;"});
  EXPECT_EQ(param_.GetNX(), 11);  // int(10.5) + 1
  EXPECT_EQ(param_.GetNY(), 3);
  Parm({"DELTA 1e-300;"});
  EXPECT_EQ(param_.GetNX(), 0);  // does not fit an int
}

// The step is kept for the whole process. The text setter returns 1 when it reads a number and 0
// for "abc", leaving the stored value unchanged.
TEST(MechanicalTimeStep, KeptProcessWide) {
  SetMechanicalTimeStep(2e-6);
  EXPECT_EQ(GetMechanicalTimeStep(), 2e-6);
  EXPECT_EQ(IsMechanicalTimeStepSet(), 1);
  EXPECT_EQ(SetMechanicalTimeStepText("3.5e-7"), 1);
  EXPECT_EQ(GetMechanicalTimeStep(), 3.5e-7);
  EXPECT_EQ(SetMechanicalTimeStepText("abc"), 0);
  EXPECT_EQ(GetMechanicalTimeStep(), 3.5e-7);
}
