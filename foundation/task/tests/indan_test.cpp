// The task model: steps and sections of preprocessed task files, the loads
// of every step, the task-wide checks, and the life of the temporary text.

#include "foundation/task/indan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/sections/block_type_code.h"

using namespace kor;

namespace fs = std::filesystem;

namespace {

// One step of a task file; every section can be replaced or left out.
struct StepText {
  // By default the step has a 10 x 5 box with DELTA 1 and FREQ 10, one INPUT_X block and one block
  // of material 2 linked at x0 = 0 and x0 = 5, and a FILE line.
  std::optional<std::string> parm = std::string(
      "TIME_UNIT ns;\nX_MIN 0;\nX_MAX 10;\nY_MIN 0;\nY_MAX 5;\nDELTA 1;\nTIME 0; 1;\nFREQ 10;\n");
  std::optional<std::string> topology = std::string(
      "BLOCK 1;\nINPUT_X ; 0; 5; 0; 1; 1; 0;\nEND_B\nBLOCK 2;\nRECT_STAT 2; 0; 1; 0; 1;\nEND_B\n");
  std::optional<std::string> link = std::string("T 1; 0; 0;\nT 2; 5; 0;\n");
  std::optional<std::string> output = std::string("FILE run;\n");

  // Present sections are wrapped in their tags in a fixed order between "#STEP" and "#END_STEP";
  // the caller adds "#EOF".
  std::string Text() const {
    std::string text = "#STEP\n";
    if (parm) text += "#PARM\n" + *parm + "#END_PARM\n";
    if (topology) text += "#TOPOLOGY\n" + *topology + "#END_TOPOLOGY\n";
    if (link) text += "#LINK_LIST\n" + *link + "#END_LINK\n";
    if (output) text += "#OUTPUT\n" + *output + "#END_OUTPUT\n";
    return text + "#END_STEP\n";
  }
};

// Returns the sorted file names of a folder, so whole folder contents can be compared.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A task folder and a private temporary folder (TMPDIR) per test, so that
// the test sees every file the model leaves behind.
class TaskModelTest : public ::testing::Test {
 protected:
  // The test's root is removed and made anew, and TMPDIR points at its tmp folder so every
  // temporary file the model makes appears there.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::path(KOR_TEST_TMP_DIR) / "indan" /
            (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(root_);
    fs::create_directories(taskDir());
    fs::create_directories(tempDir());
    if (const char* old = std::getenv("TMPDIR")) oldTmpDir_ = old;
    setenv("TMPDIR", tempDir().c_str(), 1);
  }
  // TMPDIR is put back, or removed when it was unset, so later tests see the old environment.
  void TearDown() override {
    if (oldTmpDir_)
      setenv("TMPDIR", oldTmpDir_->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

  fs::path taskDir() const { return root_ / "task"; }
  fs::path tempDir() const { return root_ / "tmp"; }

  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = taskDir() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // The calculation object's order of calls for step n.
  static void Load(CKorVXH_Indan& model, const std::string& path, int n) {
    model.SetTaskFile(path);
    if (model.HasError()) return;
    // Steps are counted before SetStepNumber, as the calculation object does; ASSERT_GE here only
    // leaves this helper.
    const int count = model.CountStepsInFile(path);
    if (model.HasError()) return;
    ASSERT_GE(count, n);
    model.SetStepNumber(n);
    model.LoadParmUpToStep();
    if (model.HasError()) return;
    model.LoadTopology();
    if (model.HasError()) return;
    model.LoadLinkList();
    if (model.HasError()) return;
    model.LoadOutput();
  }

  // Loads step n of text and returns the error text ("" on success). A
  // failed load must leave no temporary file and an unchanged task folder
  // while the model still exists.
  std::string LoadError(const std::string& text, int n = 1) {
    // Every load writes the task under the same name, so a case overwrites the one before it.
    const std::string path = Write("task.tpl", text);
    CKorVXH_Indan model;
    Load(model, path, n);
    // On failure both folders are checked while the model still exists, before its destructor can
    // remove anything.
    if (!model.HasError()) return "";
    EXPECT_EQ(Entries(tempDir()), std::vector<std::string>{}) << model.GetErrorText();
    EXPECT_EQ(Entries(taskDir()), std::vector<std::string>{"task.tpl"}) << model.GetErrorText();
    return model.GetErrorText();
  }

  ScopedExpressionContext context_;
  fs::path root_;
  std::optional<std::string> oldTmpDir_;
};

// Leading blanks go, the first inner run becomes one space and later runs keep their first
// character, so "b\t\tc" keeps a tab.
TEST(SqueezeBlanksTest, Table) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"  BLOCK\t\t 7;", "BLOCK 7;"},
      {"\t X_MIN \t 0 ;", "X_MIN 0 ;"},
      {"a  b\t\tc \td", "a b\tc d"},  // runs after the first keep their first character
      {"FIELDS  ", "FIELDS "},
      {"   ", ""},
      {"#EOF", "#EOF"},
  };
  for (const auto& c : cases) {
    std::string line = c.in;
    SqueezeBlanks(line);
    EXPECT_EQ(line, c.out) << "[" << c.in << "]";
  }
}

// The task has three steps. Units written in one step carry over to later steps, while each step
// states its own box, time and frequency.
TEST_F(TaskModelTest, ThreeStepTaskLoadsEveryStep) {
  StepText one;
  one.parm =
      "LONG_UNIT cm;\nTIME_UNIT ns;\nX_MIN 0;\nX_MAX 1;\nY_MIN 0;\nY_MAX 0.5;\nDELTA 0.1;\nTIME 0; "
      "1;\n"
      "FREQ 10;\n";
  one.topology =
      "BLOCK 1;\nINPUT_X ; 0; 0.5; 0; 1; 1; 0;\nEND_B\nBLOCK 2;\nRECT_STAT 2; 0; 0.2; 0; "
      "0.5;\nEND_B\n";
  one.link = "T 1; 0; 0;\nT 2; 0.5; 0;\n";
  one.output = "FILE out\\run;\nTOPOLOGY\nSMATRIX sm; 10; 0.5; 1;\n";
  StepText two;
  two.parm =
      "FREQ_UNIT MHz;\nX_MIN 0;\nX_MAX 2;\nY_MIN 0;\nY_MAX 1;\nDELTA 0.1;\nTIME 0; 2;\nFREQ "
      "10000;\n";
  two.topology =
      "BLOCK 1;\nINPUT_X ; 0; 1; 0; 2; 1; 0;\nEND_B\nBLOCK 2;\nINPUT_X ; 0; 1; 0; 2; 0; "
      "0;\nEND_B\n";
  two.link = "T 1; 0; 0;\nT 2; 2; 0;\n";
  two.output = "FILE run2;\nFIELDS\nFIELD_DISTRIBUTION_M dist; 1000; 0; 2.5;\n";
  StepText three;  // no unit lines: cm, ns and MHz carry over
  three.parm = "X_MIN 0;\nX_MAX 3;\nY_MIN 0;\nY_MAX 1;\nDELTA 0.2;\nTIME 0; 3;\nFREQ 5000;\n";
  three.topology = "BLOCK 4;\nINPUT_Y ; 0; 1; 0; 3; [port]; 0;\nEND_B\n";
  three.link = "T 4; 0; 0;\n";
  three.output = "FILE run3;\nSMATRIX wide; 5000;\n";
  const std::string path = Write("three.tpl", one.Text() + two.Text() + three.Text() + "#EOF\n");
  const std::string folder = taskDir().string();

  {
    CKorVXH_Indan model;
    Load(model, path, 1);
    ASSERT_FALSE(model.HasError()) << model.GetErrorText();
    EXPECT_EQ(model.GetTaskFolder(), folder);
    EXPECT_EQ(model.GetTaskFileName(), path);
    EXPECT_EQ(model.GetStepNumber(), 1);
    double xMin, xMax, yMin, yMax;
    model.GetBounds(xMin, xMax, yMin, yMax);
    EXPECT_NEAR(xMax, 0.011, 1e-12);  // aligned: one cell beyond the written 1 cm
    EXPECT_NEAR(yMax, 0.006, 1e-12);
    EXPECT_NEAR(model.GetDelta(), 0.001, 1e-15);
    int nX, nY;
    model.GetGridSize(nX, nY);
    // 12 and 7 are one more than the aligned extents over DELTA: 0.011 / 0.001 = 11 and 0.006 /
    // 0.001 = 6.
    EXPECT_EQ(nX, 12);
    EXPECT_EQ(nY, 7);
    EXPECT_EQ(model.GetBlockCount(), 2);
    const CKorVXH_BlockList* first = model.GetTopology()->GetBlockList();
    EXPECT_EQ(first->GetBlockType(), kBlockInputLeft);
    EXPECT_EQ(first->GetNext()->GetMaterial(), "2");
    // x0 = 0.5 in cm is 0.005 m.
    EXPECT_NEAR(first->GetNext()->GetX0(), 0.005, 1e-15);
    const CKorVXH_IndanOutput* output = model.GetOutput();
    // The backslash of "out\run" becomes a slash and the name is made absolute against the task
    // folder; the SMATRIX name "sm" gets ".s" but not the "out" folder.
    EXPECT_EQ(output->GetSignalFileName(), folder + "/out/run.t");
    EXPECT_EQ(output->GetSMatrixFileName(), folder + "/sm.s");
    EXPECT_EQ(output->GetTopologyOutput(), 1);
    EXPECT_EQ(output->GetFieldOutput(), 0);
    // Step 1 sets no FREQ_UNIT, so "10" is 10e9 Hz, and the window 0.5 to 1 is in ns.
    EXPECT_DOUBLE_EQ(output->GetSMatrixFrequency(), 10e9);
    EXPECT_DOUBLE_EQ(output->GetSMatrixWindowStart(), 0.5e-9);
    EXPECT_DOUBLE_EQ(output->GetSMatrixWindowEnd(), 1e-9);
    EXPECT_EQ(output->GetFieldIntegrated()->IsActive(), 0);

    // The same model loads step 2: LONG_UNIT cm of step 1 still holds.
    model.SetStepNumber(2);
    model.LoadParmUpToStep();
    model.LoadTopology();
    model.LoadLinkList();
    model.LoadOutput();
    ASSERT_FALSE(model.HasError()) << model.GetErrorText();
    // X_MAX 2 in the cm of step 1 is 0.02 m.
    EXPECT_NEAR(model.GetParam()->GetXMaxAsWritten(), 0.02, 1e-15);
    const CKorVXH_BlockList* left = model.GetTopology()->GetBlockList();
    EXPECT_EQ(left->GetBlockType(), kBlockInputLeft);
    // Block 2, linked at x0 = 2 (the box's X_MAX), becomes a right input.
    EXPECT_EQ(left->GetNext()->GetBlockType(), kBlockInputRight);
    // The output pointer taken for step 1 still shows the record, which now holds step 2.
    EXPECT_EQ(output->GetFieldOutput(), 1);
    EXPECT_EQ(output->GetTopologyOutput(), 0);
    // Step 2 has no SMATRIX line, so nothing of step 1's request remains.
    EXPECT_EQ(output->IsSMatrixRequested(), 0);
    const CFieldIntegrated* field = model.GetOutput()->GetFieldIntegrated();
    EXPECT_EQ(field->IsActive(), 1);
    EXPECT_EQ(field->IsMultiStep(), 1);
    EXPECT_NEAR(field->GetWindowEnd(), 3e-9, 1e-21);  // 1000 MHz, 2.5 ns lengthened to 3 periods
    EXPECT_EQ(field->GetPatternFileName().rfind(folder + "/dist", 0), 0u);

    // The preprocessed text lives in the temporary folder while the model
    // lives; the task folder holds only the task.
    const fs::path temp = model.GetTemporaryFileName();
    EXPECT_TRUE(fs::exists(temp));
    // The whole task: its user's only.
    EXPECT_EQ(fs::status(temp).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // The name begins with the task file name, "~$Prepr$~" and the process id.
    EXPECT_EQ(temp.parent_path(), tempDir());
    EXPECT_EQ(
        temp.filename().string().rfind("three.tpl~$Prepr$~" + std::to_string(getpid()) + "-", 0),
        0u);
    EXPECT_EQ(Entries(taskDir()), std::vector<std::string>{"three.tpl"});
  }
  // Leaving the block destroyed the model, which removed its temporary text.
  EXPECT_EQ(Entries(tempDir()), std::vector<std::string>{});

  CKorVXH_Indan model;
  // LoadStep runs the whole sequence in a fresh model. Step 3 writes no units, yet the cm, MHz and
  // ns of earlier steps hold: X_MAX 3 gives 0.03 m, DELTA 0.2 gives 0.002 m, FREQ 5000 gives 5e9
  // Hz and TIME 3 gives 3e-9 s.
  model.LoadStep(path, 3);
  ASSERT_FALSE(model.HasError()) << model.GetErrorText();
  const CKorVXH_IndanParam* param = model.GetParam();
  EXPECT_EQ(param->GetLongUnitName(), "cm");
  EXPECT_NEAR(param->GetXMaxAsWritten(), 0.03, 1e-15);
  EXPECT_NEAR(param->GetDelta(), 0.002, 1e-15);
  EXPECT_EQ(param->GetFreqUnitName(), "MHz");
  EXPECT_DOUBLE_EQ(param->GetFreq(), 5e9);
  EXPECT_DOUBLE_EQ(param->GetTmax(), 3e-9);
  EXPECT_EQ(model.GetBlockCount(), 1);
  // INPUT_Y, linked at y0 = 0 (the box's Y_MIN), becomes a bottom input.
  EXPECT_EQ(model.GetTopology()->GetBlockList()->GetBlockType(), kBlockInputBottom);
  // A "[" input makes the step wideband: the absent window is the whole TIME.
  const CKorVXH_IndanOutput* output = model.GetOutput();
  EXPECT_EQ(output->GetSMatrixFileName(), folder + "/wide.s");
  EXPECT_DOUBLE_EQ(output->GetSMatrixWindowStart(), 0.0);
  EXPECT_DOUBLE_EQ(output->GetSMatrixWindowEnd(), 3e-9);
  EXPECT_EQ(output->GetFieldIntegrated()->IsActive(), 0);
  // Reset deletes the temporary text at once and forgets its name.
  model.Reset();
  EXPECT_EQ(model.GetTemporaryFileName(), "");
  EXPECT_EQ(Entries(tempDir()), std::vector<std::string>{});
  EXPECT_EQ(Entries(taskDir()), std::vector<std::string>{"three.tpl"});
}

// An extra "#STEP", a stray "#END_STEP", a last "#STEP" without its end and no "#EOF" at all each
// get their own message.
TEST_F(TaskModelTest, StepsMustPair) {
  const std::string step = StepText().Text();
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"#STEP\n" + step + "#EOF\n", "Missing #END_STEP"},
      {step + "#END_STEP\n#EOF\n", "Missing #STEP"},
      {step + "#STEP\n#EOF\n", "Missing #END_STEP"},
      {step, "Missing #EOF"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.text), c.error) << c.text;
}

TEST_F(TaskModelTest, CountsOnlyStepsBeforeEof) {
  // Lines outside steps are ignored; "#STEP" and "#END_STEP" match as
  // prefixes; nothing after "#EOF" is read, not even a broken step.
  const std::string step = StepText().Text();
  // substr(5) drops "#STEP" from the step text, so "#STEP_ONE" opens the first step; "  #EOF
  // trailing" ends the text after squeezing.
  const std::string text = "title line\n#STEP_ONE" + step.substr(5) + "between\n" + step +
                           "  #EOF trailing\n#STEP\n#STEP\n";
  const std::string path = Write("count.tpl", text);
  CKorVXH_Indan model;
  // The two "#STEP" lines after "#EOF" are never read, so they neither count nor fail.
  EXPECT_EQ(model.CountStepsInFile(path), 2);
  EXPECT_FALSE(model.HasError()) << model.GetErrorText();
  model.LoadStep(path, 2);
  EXPECT_FALSE(model.HasError()) << model.GetErrorText();
}

TEST_F(TaskModelTest, SectionsInAnyOrder) {
  const StepText s;
  // A reversed section order, a tab before "#OUTPUT", a comment line and a stray line between
  // sections all load.
  const std::string text = "! comment line\n#STEP\n\t#OUTPUT\n" + *s.output +
                           "#END_OUTPUT\nignored between\n" + "#LINK_LIST\n" + *s.link +
                           "#END_LINK\n#TOPOLOGY\n" + *s.topology + "#END_TOPOLOGY\n#PARM\n" +
                           *s.parm + "#END_PARM\n#END_STEP\n#EOF\n";
  EXPECT_EQ(LoadError(text), "");
}

TEST_F(TaskModelTest, MissingSections) {
  const std::string good = StepText().Text();
  // Drops one section: 0 is #PARM, 1 #TOPOLOGY, 2 #LINK_LIST and 3 #OUTPUT.
  auto without = [](int which) {
    StepText s;
    if (which == 0) s.parm.reset();
    if (which == 1) s.topology.reset();
    if (which == 2) s.link.reset();
    if (which == 3) s.output.reset();
    return s.Text();
  };
  const struct {
    std::string text;
    int step;
    std::string error;
  } cases[] = {
      {without(0) + "#EOF\n", 1, "Missing section #PARM in 1 step"},
      {without(1) + "#EOF\n", 1, "Missing section #TOPOLOGY in 1 step"},
      {without(2) + "#EOF\n", 1, "Missing section #LINK_LIST in 1 step"},
      {without(3) + "#EOF\n", 1, "Missing section #OUTPUT in 1 step"},
      {good + without(2) + "#EOF\n", 2, "Missing section #LINK_LIST in 2 step"},
      {good + without(0) + "#EOF\n", 2,
       "Missing section #PARM in 2 step. Every step is an independent task: write X_MIN, X_MAX, "
       "Y_MIN, Y_MAX, "
       "DELTA, TIME, FREQ in the section #PARM of every step"},
  };
  // A missing #PARM in a later step gets the longer message, which says that every step must state
  // its own keys.
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.text, c.step), c.error) << c.text;
}

TEST_F(TaskModelTest, SectionsAndBlocksMustClose) {
  auto with = [](const char* topology) {
    StepText s;
    s.topology = topology;
    return s.Text() + "#EOF\n";
  };
  // A section that is the last of its step and lacks its end tag.
  auto lastOpen = [](const char* tag) {
    const std::string text = StepText().Text();
    const std::string start = std::string("#") + tag + "\n";
    const size_t from = text.find(start);
    // to is the section's end tag and after is the start of the next line. The section moves to
    // the end of the step without its end tag, so reading it meets "#END_STEP".
    const size_t to = text.find("#END_", from + start.size());
    const size_t after = text.find('\n', to) + 1;
    const std::string section = text.substr(from, to - from);
    return text.substr(0, from) + text.substr(after, text.find("#END_STEP") - after) + section +
           "#END_STEP\n#EOF\n";
  };
  // The last block of a "#TOPOLOGY" section that ends without its end tag.
  StepText openTopology;
  // A block without "END_B" in a section without "#END_TOPOLOGY": cut just before that tag, the
  // block runs into "#END_STEP".
  openTopology.topology = "BLOCK 1;\nRECT_STAT 2; 0; 1; 0; 1;\n";
  const std::string openText = openTopology.Text();
  const std::string lastOpenBlock =
      openText.substr(0, openText.find("#END_TOPOLOGY")) + "#END_STEP\n#EOF\n";
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {lastOpen("PARM"), "Missing  #END_PARM"},
      {lastOpen("LINK_LIST"), "Missing  #END_LINK"},
      {lastOpen("OUTPUT"), "Missing  #END_OUTPUT"},
      {with("BLOCK 1;\nRECT_STAT 2; 0; 1; 0; 1;\nBLOCK 2;\nRECT_STAT 2; 0; 1; 0; 1;\nEND_B\n"),
       "Missing  END_B"},
      {with("BLOCK 1;\nRECT_STAT 2; 0; 1; 0; 1;\n"), "Missing  END_B"},
      {lastOpenBlock, "Missing  END_B"},
      {with("RECT_STAT 2; 0; 1; 0; 1;\nEND_B\n"),
       "{RECT_STAT 2; 0; 1; 0; 1;} must {BLOCK } in #TOPOLOGY section"},
  };
  // The block message wins over the section's, so even the last open block reads "Missing  END_B",
  // with the two spaces the code writes.
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.text), c.error) << c.text;
}

// Step 2 keeps step 1's units but lacks FREQ and fails, while loading step 1 of the same text
// still passes.
TEST_F(TaskModelTest, LaterStepsStateTheirOwnKeysButKeepUnits) {
  StepText one;
  one.parm =
      "LONG_UNIT cm;\nTIME_UNIT ns;\nX_MIN 0;\nX_MAX 1;\nY_MIN 0;\nY_MAX 0.5;\nDELTA 0.1;\nTIME 0; "
      "1;\n"
      "FREQ 10;\n";
  one.topology = "BLOCK 1;\nINPUT_X ; 0; 0.5; 0; 1; 1; 0;\nEND_B\n";
  one.link = "T 1; 0; 0;\n";
  StepText two = one;
  two.parm =
      "TIME_UNIT ns;\nX_MIN 0;\nX_MAX 1;\nY_MIN 0;\nY_MAX 0.5;\nDELTA 0.1;\nTIME 0; 1;\n";  // no
                                                                                            // FREQ
  EXPECT_EQ(LoadError(one.Text() + two.Text() + "#EOF\n", 2),
            "Section #PARM: missing FREQ. Every step is an independent task: write X_MIN, X_MAX, "
            "Y_MIN, Y_MAX, "
            "DELTA, TIME, FREQ in the section #PARM of every step (they are not taken from the "
            "previous step)");
  // Step 1 alone is unaffected by a broken step 2.
  EXPECT_EQ(LoadError(one.Text() + two.Text() + "#EOF\n", 1), "");
}

TEST_F(TaskModelTest, SMatrixRulesOfTheStep) {
  // Builds one step with a single input whose signal text is given; a signal starting with "["
  // makes the step wideband.
  auto task = [](const char* smatrix, const char* signal = "1") {
    StepText s;
    s.topology = std::string("BLOCK 1;\nINPUT_X ; 0; 5; 0; 1; ") + signal + "; 0;\nEND_B\n";
    s.link = "T 1; 0; 0;\n";
    s.output = std::string("FILE run;\n") + smatrix + "\n";
    return s.Text() + "#EOF\n";
  };
  // With one frequency the window is required and the frequency must equal FREQ; a wideband step
  // takes any frequency with the window of TIME.
  EXPECT_EQ(LoadError(task("SMATRIX sm; 10;")),
            "SMATRIX: with one frequency the window is required - SMATRIX name; 10; Tmin; Tmax; "
            "with Tmin in the "
            "steady state");
  EXPECT_EQ(LoadError(task("SMATRIX sm; 12; 0; 1;")),
            "SMATRIX: the frequency 12 GHz differs from FREQ 10 GHz of step 1. With one frequency "
            "the S-matrix is "
            "calculated at FREQ - set the frequency in SMATRIX equal to FREQ (SMATRIX name; 10; "
            "Tmin; Tmax;)");
  EXPECT_EQ(LoadError(task("SMATRIX sm; 10.000000001; 0; 1;")), "");  // within 1e-9 of FREQ
  EXPECT_EQ(LoadError(task("SMATRIX sm; 12;", "[port.sig]")),
            "");  // wideband: any frequency, window of TIME
  // An unknown keyword after good lines fails the section.
  EXPECT_EQ(
      LoadError(task("SMATRIX sm; 10; 0; 1;\nFIELDS\nPLOT")),
      "Unknown keyword {PLOT}, use {FILE } {TOPOLOGY} {FIELDS} {SMATRIX} {FIELD_DISTRIBUTION }");
  StepText noFile;
  noFile.output = "FIELDS\n";
  // Only the FILE line is mandatory in #OUTPUT.
  EXPECT_EQ(LoadError(noFile.Text() + "#EOF\n"), "Section #OUTPUT output file name is absent");
}

// SMATRIX lines of every step count together; names and numbers are
// compared as texts after ".s" and "%.12g".
TEST_F(TaskModelTest, AtMostNinetyNineFrequenciesPerSMatrixFile) {
  // There are fifty frequencies per step. Each is written twice, as f and f.0, with and without
  // ".s", and each step adds "other" and "2*5".
  auto task = [](int frequencies) {
    std::string text;
    const int perStep = 50;
    for (int first = 1; first <= frequencies; first += perStep) {
      StepText s;
      std::string output = "FILE run;\n";
      for (int f = first; f < first + perStep && f <= frequencies; ++f) {
        output += "SMATRIX sweep" + std::string(f % 2 ? "" : ".s") + "; " + std::to_string(f) +
                  "; 0; 1;\n";
        output +=
            "SMATRIX sweep.s; " + std::to_string(f) + ".0; 0; 1;\n";  // the same frequency again
      }
      output += "SMATRIX other; 1000; 0; 1;\nSMATRIX sweep; 2*5; 0; 1;\n";  // an expression counts
                                                                            // by its text
      s.output = output;
      text += s.Text();
    }
    return text + "#EOF\n";
  };
  CKorVXH_Indan model;
  // 98 numbered frequencies plus "2*5" make 99 for "sweep.s", which is accepted in two steps;
  // "other" is a separate file.
  EXPECT_EQ(model.CountStepsInFile(Write("ok.tpl", task(98))), 2);
  EXPECT_FALSE(model.HasError()) << model.GetErrorText();
  // 99 numbered frequencies plus "2*5" make 100, so counting returns 0, names the file and leaves
  // no temporary text.
  EXPECT_EQ(model.CountStepsInFile(Write("bad.tpl", task(99))), 0);
  EXPECT_EQ(model.GetErrorText(),
            "SMATRIX sweep.s: 100 different frequencies in the task, at most 99 fit in one "
            "S-matrix file - split "
            "the sweep into several SMATRIX files");
  EXPECT_EQ(Entries(tempDir()), std::vector<std::string>{});
}

// Loading the last step of a task reads each line a bounded number of
// times: twice the steps, about twice the lines read (a scan from the start
// for every earlier step would read four times as many).
TEST_F(TaskModelTest, LoadingAStepIsLinearInTheStepCount) {
  // Loads the last of n equal steps in a fresh model and returns its count of lines read.
  auto linesToLoadTheLast = [&](int steps) {
    std::string text;
    for (int k = 0; k < steps; ++k) text += StepText().Text();
    const std::string path = Write("steps" + std::to_string(steps) + ".tpl", text + "#EOF\n");
    CKorVXH_Indan model;
    Load(model, path, steps);
    EXPECT_FALSE(model.HasError()) << model.GetErrorText();
    return static_cast<double>(model.LinesRead());
  };
  const double lines100 = linesToLoadTheLast(100);
  const double lines200 = linesToLoadTheLast(200);
  // 22 lines a step: the preprocessed text is read once by the count.
  EXPECT_GT(lines100, 100 * 22);
  // The bound 2.2 leaves a tenth of slack over a linear doubling.
  EXPECT_LT(lines200 / lines100, 2.2);
}

TEST_F(TaskModelTest, LineLengthLimit) {
  const std::string step = StepText().Text();
  // The long line stands before the first step, so only its length can fail it: 19998 characters
  // pass, and 19999 fail with 60 quoted.
  EXPECT_EQ(LoadError(std::string(19998, 'x') + "\n" + step + "#EOF\n"), "");
  EXPECT_EQ(
      LoadError(std::string(19999, 'x') + "\n" + step + "#EOF\n"),
      "A line of the task is longer than 19998 characters: {" + std::string(60, 'x') + "...}");
}

TEST_F(TaskModelTest, ArgumentAndFileErrors) {
  const std::string path = Write("one.tpl", StepText().Text() + "#EOF\n");
  CKorVXH_Indan model;
  // Step 2 of a one-step file is refused, and the message gives the valid range.
  model.LoadStep(path, 2);
  EXPECT_EQ(model.GetErrorText(),
            "bad step number 2 (in file " + path + " step number must be from 1 to 1) ");
  // Then come an empty name and a missing file, the latter with its system reason.
  model.LoadStep("", 1);
  EXPECT_EQ(model.GetErrorText(), "bad file name (lenght of file name < 1)");
  const std::string missing = (taskDir() / "none.tpl").string();
  model.SetTaskFile(missing);
  EXPECT_EQ(model.GetErrorText(), "can't open file " + missing + ": No such file or directory");

  // A step beyond the last, asked for without counting.
  model.SetTaskFile(path);
  model.SetStepNumber(3);
  model.LoadParmUpToStep();
  // The seek fails when the steps were not counted; afterwards no temporary file remains and its
  // name is empty.
  EXPECT_EQ(model.GetErrorText(), "very big step number 2");
  EXPECT_EQ(model.GetTemporaryFileName(), "");
  EXPECT_EQ(Entries(tempDir()), std::vector<std::string>{});

  // Every later operation returns at once until the next task file.
  model.LoadTopology();
  EXPECT_EQ(model.GetErrorText(), "very big step number 2");
  // SetTaskFile clears the sticky error.
  model.SetTaskFile(path);
  EXPECT_FALSE(model.HasError()) << model.GetErrorText();
}

TEST_F(TaskModelTest, PreprocessorErrorLeavesNothing) {
  const std::string text = "#include missing.inc\n" + StepText().Text() + "#EOF\n";
  const std::string error = LoadError(text);
  // A missing include fails the preprocessing, and LoadError checks that both folders stay as they
  // were.
  EXPECT_EQ(error.rfind("can't open include file", 0), 0u) << error;
}

TEST_F(TaskModelTest, MacrosAndIncludesReachTheSections) {
  std::ofstream(taskDir() / "box.inc") << "X_MIN 0;\nX_MAX 10;\nY_MIN 0;\nY_MAX 5;\n";
  StepText s;
  s.parm = "TIME_UNIT ns;\n#include box.inc\nDELTA 1;\nTIME 0; 1;\nFREQ 10;\n";
  s.output = "OUT\n";
  // The macro defined before the step supplies the #OUTPUT line, and box.inc supplies the box
  // keys; with no LONG_UNIT, X_MAX 10 gives 0.01.
  const std::string path = Write("macro.tpl", "#define OUT@FILE run;\n" + s.Text() + "#EOF\n");
  CKorVXH_Indan model;
  model.LoadStep(path, 1);
  ASSERT_FALSE(model.HasError()) << model.GetErrorText();
  EXPECT_EQ(model.GetOutput()->GetSignalFileName(), taskDir().string() + "/run.t");
  EXPECT_NEAR(model.GetParam()->GetXMaxAsWritten(), 0.01, 1e-15);
  // Preprocessing leaves no file in the task folder.
  EXPECT_EQ(Entries(taskDir()), (std::vector<std::string>{"box.inc", "macro.tpl"}));
}

// Loading every step of a task preprocesses it once; a change of the task
// or of a file it includes is read at the next load.
TEST_F(TaskModelTest, EveryStepOfARunFromOnePreprocessing) {
  std::ofstream(taskDir() / "box.inc") << "X_MIN 0;\nX_MAX 10;\nY_MIN 0;\nY_MAX 5;\n";
  StepText s;
  s.parm = "TIME_UNIT ns;\n#include box.inc\nDELTA 1;\nTIME 0; 1;\nFREQ 10;\n";
  const std::string path = Write("run.tpl", s.Text() + s.Text() + s.Text() + "#EOF\n");
  CKorVXH_Indan model;
  for (int n = 1; n <= 3; ++n) {
    // Three loads of the same unchanged task share one preprocessing.
    Load(model, path, n);
    ASSERT_FALSE(model.HasError()) << model.GetErrorText();
  }
  EXPECT_EQ(model.PreprocessRuns(), 1);
  EXPECT_NEAR(model.GetParam()->GetXMaxAsWritten(), 0.01, 1e-15);

  // The included file grows by a line: read again.
  std::ofstream(taskDir() / "box.inc") << "X_MIN 0;\nX_MAX 20;\nY_MIN 0;\nY_MAX 5;\n! wider\n";
  // After box.inc changes, loading again preprocesses anew and reads X_MAX 20 as 0.02.
  Load(model, path, 3);
  ASSERT_FALSE(model.HasError()) << model.GetErrorText();
  EXPECT_EQ(model.PreprocessRuns(), 2);
  EXPECT_NEAR(model.GetParam()->GetXMaxAsWritten(), 0.02, 1e-15);
  EXPECT_EQ(Entries(tempDir()).size(), 1u);  // one text at a time
}

TEST_F(TaskModelTest, TwoModelsOfOneTaskUseTheirOwnText) {
  const std::string path = Write("shared.tpl", StepText().Text() + "#EOF\n");
  CKorVXH_Indan a;
  CKorVXH_Indan b;
  a.SetTaskFile(path);
  b.SetTaskFile(path);
  ASSERT_FALSE(a.HasError() || b.HasError());
  // Each model of the same task has its own temporary text, so a's Reset leaves b able to count
  // and load.
  EXPECT_NE(a.GetTemporaryFileName(), b.GetTemporaryFileName());
  a.Reset();
  EXPECT_EQ(b.CountSteps(), 1);
  b.LoadStep(path, 1);
  EXPECT_FALSE(b.HasError()) << b.GetErrorText();
}

TEST_F(TaskModelTest, ExampleTasksLoad) {
  const fs::path examples =
      (fs::path(KOR_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / "examples").lexically_normal();
  const std::vector<std::string> before = Entries(examples);

  CKorVXH_Indan model;
  const std::string clean = (examples / "waveguide_two_ports.tpl").string();
  EXPECT_EQ(model.CountStepsInFile(clean), 1);
  model.LoadStep(clean, 1);
  ASSERT_FALSE(model.HasError()) << model.GetErrorText();
  EXPECT_EQ(model.GetBlockCount(), 3);
  const CKorVXH_BlockList* first = model.GetTopology()->GetBlockList();
  EXPECT_EQ(first->GetBlockType(), kBlockInputLeft);
  EXPECT_EQ(first->GetNext()->GetBlockType(), kBlockInputRight);
  const CKorVXH_IndanOutput* output = model.GetOutput();
  EXPECT_EQ(output->IsSMatrixRequested(), 1);
  EXPECT_EQ(output->GetFieldOutput(), 1);
  EXPECT_EQ(output->GetTopologyOutput(), 1);
  EXPECT_EQ(output->GetSignalFileName(), (examples / "waveguide_two_ports.t").string());

  // The second example must fail with the frequency rule, without writing into the folder.
  model.LoadStep((examples / "error_smatrix_frequency.tpl").string(), 1);
  EXPECT_EQ(model.GetErrorText(),
            "SMATRIX: the frequency 12 GHz differs from FREQ 10 GHz of step 1. With one frequency "
            "the S-matrix is "
            "calculated at FREQ - set the frequency in SMATRIX equal to FREQ (SMATRIX name; 10; "
            "Tmin; Tmax;)");
  EXPECT_EQ(Entries(examples), before);
}

}  // namespace
