// The "#OUTPUT" record: line forms, names, flags, field-distribution
// requests, the S-matrix after a step and the zero columns after a failed
// one.

#include "foundation/task/indan_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/sections/block_list.h"
#include "foundation/sections/indan_param.h"
#include "foundation/smatrix/smatrix_file_reader.h"
#include "foundation/smatrix/smatrix_store.h"
#include "foundation/smatrix/tests/smatrix_test_files.h"
#include "platform/c_locale.h"

using namespace kor;

namespace {

// Each record here reads frequencies in GHz and times in ns, so "SMATRIX a; 10; 1; 2;" stores 10e9
// Hz and a window from 1e-9 to 2e-9 s.
class OutputRecordTest : public ::testing::Test {
 protected:
  OutputRecordTest() { output_.SetUnitFactors(1e9, 1e-9); }  // GHz, ns

  // Feeds the lines; returns the error text ("" when none).
  std::string Lines(std::initializer_list<const char*> lines) {
    // Every line is fed even after a failure, and the result is the text of the shared error_
    // object.
    for (const char* line : lines) output_.ParseLine(line, error_);
    return error_.IsError() ? error_.GetText() : "";
  }

  // Numeric fields such as "5*2" go through the expression evaluator, which keeps its context for
  // the fixture's life.
  ScopedExpressionContext context_;
  CKorVXH_IndanOutput output_;
  CKorLibError error_;
};

// One FILE line sets eleven output names, each the base name plus a fixed ending, with backslashes
// turned into slashes.
TEST_F(OutputRecordTest, FileLineFormsElevenNames) {
  EXPECT_EQ(Lines({"FILE res\\run;"}), "");
  // The endings are in the order of the OutputName values, so index i is name i.
  const char* endings[] = {".t",  ".ex", ".ey", ".em", ".ef", ".hz",
                           ".tt", ".s",  ".q",  ".ix", ".iy"};
  for (int i = 0; i < kOutputNameCount; ++i)
    EXPECT_EQ(output_.GetOutputName(static_cast<OutputName>(i)),
              std::string("res/run") + endings[i]);
  EXPECT_EQ(output_.GetSignalFileName(), "res/run.t");
  EXPECT_EQ(output_.GetFieldFileName(), "res/run.ex");
  EXPECT_EQ(output_.GetTopologyFileName(), "res/run.tt");
  EXPECT_EQ(output_.GetSMatrixFileName(), "res/run.s");
  // A dot in a folder part is accepted.
  EXPECT_EQ(Lines({"FILE v1.2/run;"}), "");
  // The dot test applies to the last path part only: "run.t" is refused, while "v1.2/run" gives
  // "v1.2/run.t".
  EXPECT_EQ(output_.GetSignalFileName(), "v1.2/run.t");
}

// Each case gets a fresh record, so one case's error cannot leak into the next.
TEST_F(OutputRecordTest, BadLinesNameTheLine) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"FILE ;", "Missing file name in {FILE ;}"},
      {"FILE run.t;", "Unresolved simbol '.' in filename {FILE run.t;}"},
      {"FILE run", "Missing separator ';' in {FILE run}"},
      {"PLOT a;",
       "Unknown keyword {PLOT a;}, use {FILE } {TOPOLOGY} {FIELDS} {SMATRIX} {FIELD_DISTRIBUTION "
       "}"},
      {"SMATRIX ; 10;", "Missing S matrix file name in {SMATRIX ; 10;}"},
      {"SMATRIX a; 10", "Missing separator ';' in {SMATRIX a; 10}"},
      {"SMATRIX a; 0;", "In{SMATRIX a; 0;} the frequency must be > 0"},
      {"SMATRIX a; -1;", "In{SMATRIX a; -1;} the frequency must be > 0"},
      {"SMATRIX a; 10; 2; 2;", "In{SMATRIX a; 10; 2; 2;} Tmin must be less than Tmax"},
      {"SMATRIX a; 10; 2;", "Missing separator ';' in {SMATRIX a; 10; 2;}"},
      {"FIELD_DISTRIBUTION ; 1; 0; 1;",
       "Missing fiels distribution file name in {FIELD_DISTRIBUTION ; 1; 0; 1;}"},
      {"FIELD_DISTRIBUTION d; 0; 0; 1;",
       "In{FIELD_DISTRIBUTION d; 0; 0; 1;} the frequency must be > 0"},
      {"FIELD_DISTRIBUTION_M d; 1; 3; 1;",
       "In{FIELD_DISTRIBUTION_M d; 1; 3; 1;} Tmin must be less than Tmax"},
      {"FIELD_DISTRIBUTION d; 1; 0;", "Missing separator ';' in {FIELD_DISTRIBUTION d; 1; 0;}"},
  };
  for (const auto& c : cases) {
    CKorVXH_IndanOutput output;
    output.SetUnitFactors(1e9, 1e-9);
    CKorLibError error;
    output.ParseLine(c.line, error);
    EXPECT_EQ(error.GetText(), c.message) << c.line;
    // The record keeps its error: a later good line does not clear it.
    output.ParseLine("FILE x;", error);
    // The record must still hold the first message after "FILE x;" was fed with the same error
    // object.
    EXPECT_EQ(output.GetErrorText(), c.message);
  }
}

// Only the prefix naming the line and the failing field is fixed; the evaluator's own text follows
// it and must not be empty.
TEST_F(OutputRecordTest, FailedExpressionQuotesLineAndField) {
  const std::string text = Lines({"SMATRIX a; 2*; 1; 2;"});
  EXPECT_EQ(text.rfind("In{SMATRIX a; 2*; 1; 2;}{2*}", 0), 0u) << text;
  EXPECT_GT(text.size(), std::string("In{SMATRIX a; 2*; 1; 2;}{2*}").size());
}

// Frequencies scale by 1e9 and times by 1e-9, and without a window the start is 0 and the end -1.
// ".s" is added only when no dot appears anywhere in the name, and text after the fourth ';' is
// ignored.
TEST_F(OutputRecordTest, SMatrixLineForms) {
  const struct {
    const char* line;
    const char* name;
    double frequency;
    double start;
    double end;
  } cases[] = {
      {"SMATRIX sm; 10;", "sm.s", 10e9, 0.0, -1.0},      // no window, ".s" added
      {"SMATRIX sm; 10;  \t", "sm.s", 10e9, 0.0, -1.0},  // only blanks after the frequency
      {"SMATRIX out.dat; 5*2; 1; 2.5;", "out.dat", 10e9, 1e-9, 2.5e-9},
      {"SMATRIX dir.v\\sm; 10; 0; 3;", "dir.v/sm", 10e9, 0.0, 3e-9},  // a dot anywhere: no ".s"
      {"SMATRIX  sm ; 2.5 ; 1 ; 2 ; trailing", "sm.s", 2.5e9, 1e-9, 2e-9},
  };
  for (const auto& c : cases) {
    CKorVXH_IndanOutput output;
    output.SetUnitFactors(1e9, 1e-9);
    CKorLibError error;
    output.ParseLine(c.line, error);
    ASSERT_FALSE(error.IsError()) << c.line << ": " << error.GetText();
    EXPECT_EQ(output.IsSMatrixRequested(), 1) << c.line;
    EXPECT_EQ(output.GetSMatrixFileName(), c.name) << c.line;
    EXPECT_DOUBLE_EQ(output.GetSMatrixFrequency(), c.frequency) << c.line;
    EXPECT_DOUBLE_EQ(output.GetSMatrixWindowStart(), c.start) << c.line;
    EXPECT_DOUBLE_EQ(output.GetSMatrixWindowEnd(), c.end) << c.line;
  }
}

// The later of FILE and SMATRIX names the S-matrix file: a FILE after SMATRIX replaces "own.s"
// with "run.s" but keeps the request.
TEST_F(OutputRecordTest, SMatrixAndFileOrderDecidesTheName) {
  EXPECT_EQ(Lines({"FILE run;", "SMATRIX own; 10; 0; 1;"}), "");
  EXPECT_EQ(output_.GetSMatrixFileName(), "own.s");
  output_.Reset();
  output_.SetUnitFactors(1e9, 1e-9);
  EXPECT_EQ(Lines({"SMATRIX own; 10; 0; 1;", "FILE run;"}), "");
  EXPECT_EQ(output_.GetSMatrixFileName(), "run.s");
  EXPECT_EQ(output_.IsSMatrixRequested(), 1);
}

// Reset clears what the lines set but keeps synchronisation and sound; a new record starts with
// sound 1 and no field output.
TEST_F(OutputRecordTest, FlagsAndReset) {
  output_.SetSynchronisation(1);
  output_.SetSound(0);
  EXPECT_EQ(output_.GetSound(), 0);
  EXPECT_EQ(Lines({"FILE a;", "TOPOLOGY", "FIELDS"}), "");
  EXPECT_EQ(output_.GetTopologyOutput(), 1);
  EXPECT_EQ(output_.GetFieldOutput(), 1);
  output_.Reset();
  EXPECT_EQ(output_.GetTopologyOutput(), 0);
  EXPECT_EQ(output_.GetFieldOutput(), 0);
  EXPECT_EQ(output_.GetSignalFileName(), "");
  // Flags the solver application owns survive the clearing.
  EXPECT_EQ(output_.GetSynchronisation(), 1);
  EXPECT_EQ(output_.GetSound(), 0);
  CKorVXH_IndanOutput fresh;
  EXPECT_EQ(fresh.GetSound(), 1);
  EXPECT_EQ(fresh.GetFieldOutput(), 0);
}

// The window end moves to a whole number of periods from the start. At 1 GHz (1 ns), 0 to 2.5 ns
// becomes 3 ns, while 2.00005 ns is cut back to 2 ns. At 2 GHz, 1 to 2 ns is already two periods,
// and at 1 GHz, 1 to 1.25 ns becomes 1 to 2 ns.
TEST_F(OutputRecordTest, FieldDistributionWindowIsWholePeriods) {
  const struct {
    const char* line;
    double end;
    int inMemory;
  } cases[] = {
      {"FIELD_DISTRIBUTION d; 1; 0; 2.5;", 3e-9, 0},      // lengthened to 3 periods
      {"FIELD_DISTRIBUTION d; 1; 0; 2.00005;", 2e-9, 0},  // a ten-thousandth of a period dropped
      {"FIELD_DISTRIBUTION_M d; 2; 1; 2;", 2e-9, 1},      // already whole: 2 periods of 0.5 ns
      {"FIELD_DISTRIBUTION_M d; 1; 1; 1.25;", 2e-9, 1},
  };
  for (const auto& c : cases) {
    CKorVXH_IndanOutput output;
    output.SetUnitFactors(1e9, 1e-9);
    CKorLibError error;
    output.ParseLine(c.line, error);
    ASSERT_FALSE(error.IsError()) << c.line << ": " << error.GetText();
    const CFieldIntegrated* field = output.GetFieldIntegrated();
    EXPECT_EQ(field->IsActive(), 1) << c.line;
    // The _M form of the line sets the multi-step flag.
    EXPECT_EQ(field->IsMultiStep(), c.inMemory) << c.line;
    EXPECT_NEAR(field->GetWindowEnd(), c.end, 1e-21) << c.line;
  }
  // The request is gone after a reset.
  EXPECT_EQ(Lines({"FIELD_DISTRIBUTION d; 1; 0; 1;"}), "");
  EXPECT_EQ(output_.GetFieldIntegrated()->IsActive(), 1);
  EXPECT_DOUBLE_EQ(output_.GetFieldIntegrated()->GetWindowStart(), 0.0);
  output_.Reset();
  EXPECT_EQ(output_.GetFieldIntegrated()->IsActive(), 0);
}

// A record with no FILE line fails the section check; one FILE line is enough to pass.
TEST_F(OutputRecordTest, CheckSectionRequiresFile) {
  output_.CheckSection(error_);
  EXPECT_EQ(error_.GetText(), "Section #OUTPUT output file name is absent");
  CKorLibError clear;
  CKorVXH_IndanOutput good;
  good.ParseLine("FILE a;", clear);
  good.CheckSection(clear);
  EXPECT_FALSE(clear.IsError());
}

// MakePathsAbsolute prefixes every relative name with the folder, the field-distribution pattern
// name included, after which the base name counts as absolute.
TEST_F(OutputRecordTest, PathsAbsoluteAgainstTheTaskFolder) {
  EXPECT_EQ(Lines({"FILE run;", "FIELD_DISTRIBUTION d; 1; 0; 1;"}), "");
  EXPECT_EQ(output_.IsBaseNameAbsolute(), 0);
  output_.MakePathsAbsolute("/task/dir");
  EXPECT_EQ(output_.GetSignalFileName(), "/task/dir/run.t");
  EXPECT_EQ(output_.GetOutputName(OutputName::kIy), "/task/dir/run.iy");
  EXPECT_EQ(output_.GetSMatrixFileName(), "/task/dir/run.s");
  EXPECT_EQ(output_.GetFieldIntegrated()->GetPatternFileName().rfind("/task/dir/d", 0), 0u);
  EXPECT_EQ(output_.IsBaseNameAbsolute(), 1);

  // Every name on its own: an absolute one stays, a relative one gets the
  // folder whatever the base name is.
  CKorVXH_IndanOutput mixed;
  mixed.SetUnitFactors(1e9, 1e-9);
  CKorLibError error;
  mixed.ParseLine("FILE /abs/run;", error);
  mixed.ParseLine("SMATRIX rel; 10; 0; 1;", error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  // Each name is judged on its own: the absolute FILE name stays, and the relative SMATRIX name
  // gets "/task".
  mixed.MakePathsAbsolute("/task");
  EXPECT_EQ(mixed.GetSignalFileName(), "/abs/run.t");
  EXPECT_EQ(mixed.GetSMatrixFileName(), "/task/rel.s");
  CKorVXH_IndanOutput other;
  other.SetUnitFactors(1e9, 1e-9);
  other.ParseLine("FILE run;", error);
  // A leading backslash becomes a slash, so "\abs\sm" counts as absolute and only gains ".s".
  other.ParseLine("SMATRIX \\abs\\sm; 10; 0; 1;", error);
  other.MakePathsAbsolute("/task");
  EXPECT_EQ(other.GetSMatrixFileName(), "/abs/sm.s");
  EXPECT_EQ(other.GetSignalFileName(), "/task/run.t");
}

// CopyFrom takes the names, flags, S-matrix window and field-distribution request.
TEST_F(OutputRecordTest, CopyFromTakesRequestAndNames) {
  EXPECT_EQ(
      Lines({"FILE run;", "FIELDS", "SMATRIX sm; 10; 1; 2;", "FIELD_DISTRIBUTION_M d; 1; 0; 1;"}),
      "");
  CKorVXH_IndanOutput copy;
  copy.CopyFrom(output_);
  EXPECT_EQ(copy.GetSignalFileName(), "run.t");
  EXPECT_EQ(copy.GetSMatrixFileName(), "sm.s");
  EXPECT_EQ(copy.GetFieldOutput(), 1);
  EXPECT_DOUBLE_EQ(copy.GetSMatrixWindowEnd(), 2e-9);
  EXPECT_EQ(copy.GetFieldIntegrated()->IsMultiStep(), 1);
}

// Units come from the step parameters: cm is 0.01 m, ps is 1e-12 s, and gradus is compared with pi
// written to twelve decimals over 180.
TEST(FieldIntegrationUnitsOfTest, TakesTheStepUnits) {
  ScopedExpressionContext context;
  CKorVXH_IndanParam param;
  CKorLibError error;
  param.ParseLine("LONG_UNIT cm;", error);
  param.ParseLine("TIME_UNIT ps;", error);
  param.ParseLine("ANGLE_UNIT gradus;", error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  const FieldIntegrationUnits units = FieldIntegrationUnitsOf(param);
  EXPECT_EQ(units.longUnitName, "cm");
  EXPECT_DOUBLE_EQ(units.longUnitFactor, 0.01);
  EXPECT_EQ(units.timeUnitName, "ps");
  EXPECT_DOUBLE_EQ(units.timeUnitFactor, 1e-12);
  EXPECT_DOUBLE_EQ(units.angleUnitFactor, 3.141592653589 / 180);
}

// --- After a step ---------------------------------------------------------

class OutputSMatrixTest : public OutputRecordTest {
 protected:
  // A scratch folder for the S-matrix and signal files these tests write.
  OutputSMatrixTest() : dir_(smatrix_test::ScratchDir()) {}

  // A block list of inputs with the given signal texts (and one metal
  // block in between, which is no input).
  void Inputs(std::initializer_list<const char*> signals) {
    // The seen mask is cleared before the box keys are parsed again, then the box is validated so
    // the input blocks can be parsed against it.
    param_.ClearSeenMask();
    for (const char* line :
         {"X_MIN 0;", "X_MAX 10;", "Y_MIN 0;", "Y_MAX 10;", "DELTA 1;", "TIME 0; 1;", "FREQ 1;"})
      param_.ParseLine(line, error_);
    param_.Validate(error_);
    int n = 1;
    // Block 99 is metal and no input, so it gets no column; the inputs are numbered 1, 2 and on in
    // list order.
    list_.AddBlockLine("BLOCK 99;\nRECT_STAT METAL; 0; 1; 0; 1;\n", error_, &param_);
    for (const char* signal : signals) {
      // The signal text stands in the INPUT_X line just before its last field.
      list_.AddBlockLine(
          "BLOCK " + std::to_string(n++) + ";\nINPUT_X ; 0; 5; 0; 1; " + signal + "; 0;\n", error_,
          &param_);
    }
    ASSERT_FALSE(error_.IsError()) << error_.GetText();
  }

  std::string dir_;
  CKorVXH_IndanParam param_;
  CKorVXH_BlockList list_;
};

// Columns 1 and 3 (driven by 1 and sin(t)) become zeros; column 2, whose
// input is not driven, keeps the mark of an element not computed.
TEST_F(OutputSMatrixTest, ZeroColumnsForEveryDrivenInput) {
  // Three inputs give a 3 x 3 matrix stored row-major, at index (row-1)*3 + (column-1), so i % 3
  // == 1 picks column 2; the result 1 reports that columns were written.
  Inputs({"1", "0", "sin(t)"});
  ASSERT_EQ(Lines({"FILE run;", "SMATRIX sm; 3; 0; 1;"}), "");
  output_.MakePathsAbsolute(dir_);
  EXPECT_EQ(output_.WriteZeroSMatrixColumns(&list_), 1);
  SMatrixFileContents file;
  ASSERT_EQ(file.Read(dir_ + "/sm.s"), 0);
  ASSERT_EQ(file.recordCount(), 1);
  EXPECT_DOUBLE_EQ(file.frequency(0), 3e9);
  const std::complex<double> notComputed(kSMatrixNotComputed, kSMatrixNotComputed);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(file.matrix(0)[i], i % 3 == 1 ? notComputed : std::complex<double>(0, 0)) << i;
  }
}

// A failed step that drives input 2 puts zeros into column 2 only: the
// column that another step stored for input 1 at the same frequency stays.
TEST_F(OutputSMatrixTest, ZeroColumnsOnlyForTheDrivenInputs) {
  // " 0.0 " counts as the number 0, so only input 2 is driven; a column 1 of two values is stored
  // first.
  Inputs({" 0.0 ", "2"});
  ASSERT_EQ(Lines({"FILE run;", "SMATRIX sm; 3; 0; 1;"}), "");
  output_.MakePathsAbsolute(dir_);
  const std::complex<double> stored[2] = {{0.5, 0.25}, {-0.125, 1.0}};
  ASSERT_EQ(StoreSMatrixColumn(1, dir_ + "/sm.s", stored, 3e9, 2), 0);
  // Zeros go into column 2 of the 2 x 2 record at 3 GHz, and the stored column 1 survives.
  EXPECT_EQ(output_.WriteZeroSMatrixColumns(&list_), 1);
  SMatrixFileContents file;
  ASSERT_EQ(file.Read(dir_ + "/sm.s"), 0);
  ASSERT_EQ(file.recordCount(), 1);
  // Row-major: element (row i, column j) at (i-1)*2 + (j-1).
  EXPECT_EQ(file.matrix(0)[0], stored[0]);
  EXPECT_EQ(file.matrix(0)[2], stored[1]);
  EXPECT_EQ(file.matrix(0)[1], std::complex<double>(0, 0));
  EXPECT_EQ(file.matrix(0)[3], std::complex<double>(0, 0));
}

// Each early return leaves the file uncreated: an input starting with "[" that makes the step
// wideband, a null list, and a record without SMATRIX.
TEST_F(OutputSMatrixTest, NoZeroColumnsWhenNothingToStore) {
  Inputs({"1", "[port.sig]"});
  ASSERT_EQ(Lines({"FILE run;", "SMATRIX sm; 3; 0; 1;"}), "");
  output_.MakePathsAbsolute(dir_);
  EXPECT_EQ(output_.WriteZeroSMatrixColumns(&list_), 0);  // a wideband step
  EXPECT_EQ(output_.WriteZeroSMatrixColumns(nullptr), 0);
  CKorVXH_IndanOutput noRequest;
  CKorLibError error;
  noRequest.ParseLine("FILE run;", error);
  EXPECT_EQ(noRequest.WriteZeroSMatrixColumns(&list_), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/sm.s"));
}

// With no driven input there is no column to write, so the result is 0 and no file appears.
TEST_F(OutputSMatrixTest, NoZeroColumnsWhenNoInputIsDriven) {
  Inputs({"0", "0.0"});
  ASSERT_EQ(Lines({"FILE run;", "SMATRIX sm; 3; 0; 1;"}), "");
  output_.MakePathsAbsolute(dir_);
  EXPECT_EQ(output_.WriteZeroSMatrixColumns(&list_), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/sm.s"));
}

// A file that is not an S-matrix file makes StoreSMatrixColumn fail, which is reported as -1.
TEST_F(OutputSMatrixTest, ZeroColumnsFailIntoForeignFile) {
  Inputs({"1"});
  smatrix_test::WriteBytes(dir_ + "/sm.s", "not an S-matrix file\n");
  ASSERT_EQ(Lines({"FILE run;", "SMATRIX sm; 3; 0; 1;"}), "");
  output_.MakePathsAbsolute(dir_);
  EXPECT_EQ(output_.WriteZeroSMatrixColumns(&list_), -1);
}

// A signal file of two ports at 1 GHz: port 1 excited with sin(wt), its
// outgoing wave 0.5 sin(wt) and that of port 2 0.25 sin(wt + 0.3), so the
// column is S11 = 0.5, S21 = 0.25 e^(0.3 i).
void WriteTwoPortSignal(const std::string& path) {
  // 400 samples 0.0125 ns apart cover 5 ns, which is five periods at 1 GHz with eighty samples a
  // period.
  std::string text = "#KOR_GROTS_Freq 1e9\n";
  const double w = 2 * 3.141592653589793 * 1e9;
  for (int n = 0; n < 400; ++n) {
    const double t = n * 0.0125e-9;
    text += platform::FormatC(" %d %.17g 1 %.17g %.17g 2 0 %.17g\n", n, t, std::sin(w * t),
                              0.5 * std::sin(w * t), 0.25 * std::sin(w * t + 0.3));
  }
  smatrix_test::WriteBytes(path, text);
}

// A plain signal file goes to CKorTtoS. With a 1 to 4 ns window, the 2 x 2 record holds S11 at
// index 0 and S21 at index 2, both within 1e-6.
TEST_F(OutputSMatrixTest, ComputeSMatrixStoresTheColumn) {
  WriteTwoPortSignal(dir_ + "/run.t");
  ASSERT_EQ(Lines({"FILE run;", "SMATRIX sm; 1; 1; 4;"}), "");
  output_.MakePathsAbsolute(dir_);
  output_.ComputeSMatrix();
  EXPECT_EQ(output_.GetSMatrixErrorText(), "");
  EXPECT_EQ(output_.GetSMatrixWarningText(), "");
  SMatrixFileContents file;
  ASSERT_EQ(file.Read(dir_ + "/sm.s"), 0);
  ASSERT_EQ(file.recordCount(), 1);
  EXPECT_NEAR(std::abs(file.matrix(0)[0] - std::complex<double>(0.5, 0)), 0, 1e-6);
  EXPECT_NEAR(std::abs(file.matrix(0)[2] - std::polar(0.25, 0.3)), 0, 1e-6);
}

// A failed plain extraction only fills the S-matrix error text, with the "S-matrix: " prefix and
// the system reason; the record's own error stays clear.
TEST_F(OutputSMatrixTest, ComputeSMatrixReportsAndClears) {
  ASSERT_EQ(Lines({"FILE run;", "SMATRIX sm; 1; 1; 4;"}), "");
  output_.MakePathsAbsolute(dir_);
  output_.ComputeSMatrix();  // no signal file
  EXPECT_EQ(output_.GetSMatrixErrorText(),
            "S-matrix: Can't open file {" + dir_ + "/run.t}: No such file or directory");
  EXPECT_FALSE(output_.HasError());
  // Without a request the texts are emptied and nothing is computed.
  output_.Reset();
  // After Reset there is no request, so ComputeSMatrix only empties the texts and returns.
  output_.ComputeSMatrix();
  EXPECT_EQ(output_.GetSMatrixErrorText(), "");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/sm.s"));
}

// The wideband path prefixes "S-matrix (wideband): " and also sets the record's error, unlike the
// plain path.
TEST_F(OutputSMatrixTest, WidebandSignalTakesTheWidebandPath) {
  // Marked wideband but far too short: the wideband extraction refuses it,
  // and the refusal is also the record's error.
  smatrix_test::WriteBytes(dir_ + "/run.t",
                           "#KOR_GraphicsOutputSignalFile FormVer2.0 2000 \n!File name run.t\n"
                           "#KOR_GROTS_Freq 1e+09\n#KOR_GROTS_InpNum -2\n!nT\tnBlock\tUp\tUo\n"
                           "#KOR_GROTS_Wideband 1\n 0 0 1 1 0 2 0 0\n 1 1e-12 1 1 0 2 0 0\n");
  ASSERT_EQ(Lines({"FILE run;", "SMATRIX sm; 1; 0; 1;"}), "");
  output_.MakePathsAbsolute(dir_);
  output_.ComputeSMatrix();
  const std::string text = output_.GetSMatrixErrorText();
  EXPECT_EQ(text.rfind("S-matrix (wideband): Wideband: ", 0), 0u) << text;
  EXPECT_EQ(output_.GetErrorText(), text);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/sm.s"));
}

}  // namespace
