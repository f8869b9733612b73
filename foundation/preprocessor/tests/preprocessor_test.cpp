/*
 * Tests the preprocessor end to end and its text store directly. Golden cases read a task from a
 * data folder and compare the result with a stored text or message. Scratch cases write their own
 * files into a per-test folder and run them through Preprocess. Preprocess also checks that the
 * error holder and the text agree with success or failure. Further tests call
 * IsForbiddenIncludePath and PreprocText directly, run two threads at once and feed randomized
 * malformed input.
 */
#include "foundation/preprocessor/preprocessor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/preprocessor/include_expander.h"
#include "foundation/preprocessor/preproc_text.h"

using namespace kor;

namespace fs = std::filesystem;

namespace {

// KOR_TEST_DATA_DIR comes from the build; each golden case is a subfolder of this folder.
const std::string kDataDir = std::string(KOR_TEST_DATA_DIR) + "/preprocessor";

// Binary mode keeps CR bytes and zero bytes exactly as stored, which the CR LF and byte tests rely
// on.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& data) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << data;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains from is not
  // replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The outcome of one call: the text, or the error's message.
struct Outcome {
  bool ok = false;
  std::string text;
};

Outcome Preprocess(const std::string& folder, const std::string& task = "task.tpl") {
  Outcome outcome;
  CKorLibError error;
  // The task folder is the case folder itself, so included names resolve beside task.tpl.
  outcome.ok = PreprocessTaskText(folder + "/" + task, folder, outcome.text, error);
  // A failure must set the holder and leave text empty. The message is then kept in text, so
  // golden and scratch cases compare it like output.
  if (!outcome.ok) {
    EXPECT_EQ(error.IsError(), 1);
    EXPECT_TRUE(outcome.text.empty());
    outcome.text = error.GetText();
  } else {
    EXPECT_EQ(error.IsError(), 0);
  }
  return outcome;
}

// ---------------------------------------------------------------------------
// Golden cases: <case>/task.tpl with expected.txt (the text) or
// expected_error.txt (the message; @FOLDER@ stands for the case's folder).

class PreprocessorGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(PreprocessorGolden, MatchesExpected) {
  const std::string folder = kDataDir + "/" + GetParam();
  Outcome outcome = Preprocess(folder);
  // Which expected file exists decides whether the case expects a text or an error.
  if (fs::exists(folder + "/expected.txt")) {
    EXPECT_TRUE(outcome.ok) << outcome.text;
    EXPECT_EQ(outcome.text, ReadFile(folder + "/expected.txt"));
  } else {
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text,
              ReplaceAll(ReadFile(folder + "/expected_error.txt"), "@FOLDER@", folder));
  }
}

// The last argument names each instance after its case folder, so a failing case is named in the
// test output.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreprocessorGolden,
    ::testing::Values("comments", "last_line_comment", "macro_calls", "macro_order",
                      "continued_lines", "nested_includes", "crlf", "include_in_define",
                      "include_self", "include_missing", "redefined", "redefined_before_bad_head",
                      "bad_head", "self_reference", "define_at_end", "define_ends_in_comment",
                      "include_ends_in_comment", "unterminated_call", "missing_parameter",
                      "call_at_text_end"),
    [](const auto& info) { return std::string(info.param); });

// ---------------------------------------------------------------------------
// Cases made by the tests in a scratch folder of their own.

class PreprocessorScratch : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Each test name gets its own folder, emptied first, so files left by another test or an
    // earlier run cannot change the outcome.
    dir_ = std::string(KOR_TEST_TMP_DIR) + "/prepro_" + info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void Write(const std::string& name, const std::string& data) {
    WriteFile(dir_ + "/" + name, data);
  }
  Outcome Run(const std::string& task) {
    Write("task.tpl", task);
    return Preprocess(dir_);
  }

  std::string dir_;
};

TEST_F(PreprocessorScratch, LinesOfAnyLengthAreWrittenBackWhole) {
  // 600,000 characters exceed the 499,999 of a piece, so each long line is stored as two logical
  // lines and must come back joined. The last line has no line feed and must not gain one.
  const std::string longLine(600000, 'x');
  const std::string text = "a\n" + longLine + "\nb\n" + longLine;
  Outcome outcome = Run(text);
  ASSERT_TRUE(outcome.ok) << outcome.text.substr(0, 200);
  EXPECT_EQ(outcome.text, text);
}

TEST_F(PreprocessorScratch, DefineLineJoinedBeyondTheLineLimitIsRefused) {
  // The two backslashes join the 300,000 b's to the define line, which gives more than 500,000
  // characters on one logical line.
  Outcome outcome =
      Run("#define M@" + std::string(300000, 'a') + " \\\\ c\n" + std::string(300000, 'b') + "\n");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.text,
            "#define: the line is longer than 500000 characters or the text ends inside it (a "
            "'\\\\' at the end of "
            "the file?)");
}

TEST_F(PreprocessorScratch, IncludeLineJoinedBeyondTheLineLimitIsRefused) {
  // The same limit applies to "#include": 600,000 b's are joined to the directive.
  Outcome outcome = Run("#include a.inc \\\\ c\n" + std::string(600000, 'b') + "\n");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.text,
            "#include: the line is longer than 500000 characters or the text ends inside it");
}

// Example: count 2 with ";" gives "#define M p1;p2;@p2 p1\n".
std::string MacroWithParameters(size_t count, const char* separator) {
  std::string head = "#define M ";
  for (size_t k = 1; k <= count; ++k) head += "p" + std::to_string(k) + separator;
  return head + "@p" + std::to_string(count) + " p1\n";
}

// Example: count 2 gives "v = M(10;20;\n", which the macro above turns into "v = 20 10\n".
std::string CallWith(size_t count) {
  std::string call = "v = M(";
  for (size_t k = 1; k <= count; ++k) call += std::to_string(k * 10) + ";";
  return call + "\n";
}

TEST_F(PreprocessorScratch, FiftyEightFormalParametersAreAccepted) {
  // Each separator form must parse the same way; with 58 parameters the body "p58 p1" gives "580
  // 10".
  for (const char* separator : {";", "; ", " ;\t"}) {
    Outcome outcome = Run(MacroWithParameters(58, separator) + CallWith(58));
    ASSERT_TRUE(outcome.ok) << separator << ": " << outcome.text;
    EXPECT_EQ(outcome.text, "v = 580 10\n") << separator;
  }
}

TEST_F(PreprocessorScratch, FiftyNinthFormalParameterIsRefused) {
  const std::string head = MacroWithParameters(59, ";");
  // The call is never expanded, because BuildMacroTable refuses the head before ExpandMacros runs.
  Outcome outcome = Run(head + CallWith(59));
  EXPECT_FALSE(outcome.ok);
  // The message quotes the line's first 159 characters.
  EXPECT_EQ(outcome.text, "Number of formal parameters > BUF_PAR_MAX in: " + head.substr(0, 159));
}

TEST_F(PreprocessorScratch, HeadErrorsNameTheLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Each message quotes the line without its line feed, since CheckDefineLine cuts at the first
  // one. The last two lines have no line feed in the file and are still read, because every piece
  // is stored with a line-end cell.
  const Case cases[] = {
      {"#define @x\n", "Missing formal parameter's in: #define @x"},
      {"#define \t @x\n", "Missing formal parameter's in: #define \t @x"},
      {"#define M ;@x\n", "Missing formal parameter's in: #define M ;@x"},
      {"#define M a@x\n", "Missing formal parameter's in: #define M a@x"},
      {"#define M a;b@x\n", "Missing formal parameter's in: #define M a;b@x"},
      {"#define M a\n", "Missing separator in: #define M a"},
      {"#define M a;\n", "Missing separator in: #define M a;"},
      {"#define M\n", "Missing separator in: #define M"},
      {"#define\tM", "Missing separator in: #define\tM"},
      {"#define \t", "Missing separator or mac name in: #define \t"},
  };
  for (const Case& c : cases) {
    Outcome outcome = Run(std::string("x\n") + c.line);
    EXPECT_FALSE(outcome.ok) << c.line;
    EXPECT_EQ(outcome.text, c.message) << c.line;
  }
}

TEST_F(PreprocessorScratch, SixtyFourLevelsOfIncludesAreTheLimit) {
  // task -> f1 -> f2 -> ... : 64 levels pass, a 65th is refused.
  for (int levels : {64, 65}) {
    // Removing the folder also drops the files of the previous round; Write creates the folder
    // again.
    fs::remove_all(dir_);
    for (int k = 1; k < levels; ++k) {
      Write("f" + std::to_string(k) + ".inc", "#include f" + std::to_string(k + 1) + ".inc\n");
    }
    Write("f" + std::to_string(levels) + ".inc", "deep\n");
    Outcome outcome = Run("top\n#include f1.inc\nbottom\n");
    if (levels == 64) {
      EXPECT_TRUE(outcome.ok) << outcome.text;
      EXPECT_EQ(outcome.text, "top\ndeep\nbottom\n");
    } else {
      EXPECT_FALSE(outcome.ok);
      EXPECT_EQ(outcome.text,
                "#include: more than 64 nested files (does the file include itself?): f65.inc");
    }
  }
}

TEST_F(PreprocessorScratch, IncludeNamesThatLeaveTheTaskFolderAreRefused) {
  Write("sub/x.inc", "inside\n");
  // Refused names: any '..' component, also with blanks or tabs around it or written with
  // backslashes, a "..." component, and a ':' for a drive.
  const char* refused[] = {"../x.inc",  "sub/../../x.inc", "sub\\..\\x.inc", "C:x.inc",
                           ".../x.inc", ". ./x.inc",       "sub/ ..\t/x.inc"};
  for (const char* name : refused) {
    Outcome outcome = Run(std::string("#include ") + name + "\n");
    EXPECT_FALSE(outcome.ok) << name;
    EXPECT_EQ(outcome.text, std::string("#include: the file must be in the task folder or in its "
                                        "subfolder ('..' and drive names "
                                        "are not allowed): ") +
                                name);
  }
  // Accepted names: "." components, a leading or doubled separator and backslashes all reach
  // sub/x.inc.
  for (const char* name : {"sub/x.inc", "./sub/./x.inc", "\\sub\\x.inc", "sub//x.inc"}) {
    Outcome outcome = Run(std::string("#include ") + name + "\n");
    EXPECT_TRUE(outcome.ok) << name << ": " << outcome.text;
    EXPECT_EQ(outcome.text, "inside\n") << name;
  }
}

TEST(IncludePath, ForbiddenComponents) {
  // Only whole components are judged: ".." and "..." are refused, while ".", "..a" and "a..b" are
  // ordinary names. A ':' is refused anywhere, and the empty path passes.
  EXPECT_TRUE(IsForbiddenIncludePath(".."));
  EXPECT_TRUE(IsForbiddenIncludePath("a/..."));
  EXPECT_TRUE(IsForbiddenIncludePath("a:b"));
  EXPECT_FALSE(IsForbiddenIncludePath("."));
  EXPECT_FALSE(IsForbiddenIncludePath("..a"));
  EXPECT_FALSE(IsForbiddenIncludePath("a..b/c"));
  EXPECT_FALSE(IsForbiddenIncludePath(""));
}

TEST_F(PreprocessorScratch, IncludeNameTooLongWithTheFolder) {
  const std::string name(300, 'n');
  Outcome outcome = Run("#include " + name + "\n");
  EXPECT_FALSE(outcome.ok);
  // The count includes the folder and the '/' that joins it to the name, and the name is quoted to
  // 200 characters followed by "...".
  const size_t length = dir_.size() + 1 + name.size();
  EXPECT_EQ(outcome.text, "#include: the file name with the task folder is too long (" +
                              std::to_string(length) +
                              " characters, at most 260): " + name.substr(0, 200) + "...");
}

TEST_F(PreprocessorScratch, IncludeOfAFolderCannotBeOpened) {
  fs::create_directories(dir_ + "/folder");
  Outcome outcome = Run("#include folder\n");
  EXPECT_FALSE(outcome.ok);
  // The reason is the system's text for the error, here the one for a folder.
  EXPECT_EQ(outcome.text, "can't open include file " + dir_ + "/folder: Is a directory");
}

TEST_F(PreprocessorScratch, EmptyIncludedFileLeavesAnEmptyLine) {
  // The expected text shows that nothing, not even a line feed, remains of the directive or of the
  // empty file.
  Write("empty.inc", "");
  Outcome outcome = Run("a\n#include empty.inc\nb\n");
  ASSERT_TRUE(outcome.ok) << outcome.text;
  EXPECT_EQ(outcome.text, "a\nb\n");
}

TEST_F(PreprocessorScratch, TaskFileThatCannotBeOpened) {
  CKorLibError error;
  std::string text;
  const std::pair<std::string, std::string> cases[] = {
      {dir_ + "/missing.tpl", "No such file or directory"}, {dir_, "Is a directory"}};
  for (const auto& [path, reason] : cases) {
    // The holder is cleared between cases, so each message is checked on its own.
    error.Clear();
    EXPECT_FALSE(PreprocessTaskText(path, dir_, text, error));
    EXPECT_EQ(error.GetText(), "file " + path + " isn't open: " + reason);
  }
}

TEST_F(PreprocessorScratch, TaskPathLongerThan511IsRefused) {
  // A '/' and 511 characters make 512, one more than kMaxPreprocPathLength.
  const std::string path = "/" + std::string(511, 'p');
  CKorLibError error;
  std::string text;
  EXPECT_FALSE(PreprocessTaskText(path, "/", text, error));
  EXPECT_EQ(error.GetText(), "the task file name is too long (more than 511 characters): " +
                                 path.substr(0, 200) + "...");
}

TEST_F(PreprocessorScratch, FolderTooLongForTheTemporaryName) {
  Write("task.tpl", "a\n");
  const std::string tempName = "$$vr$$s" + std::to_string(getpid()) + ".prc";
  // Example: with a 15-character temporary name the folder has 495 characters, the longer one has
  // 496, and the message reports at most 495.
  const std::string folder =
      "/" + std::string(509 - tempName.size(), 'f');  // + '/' + name = 511: passes
  CKorLibError error;
  std::string text;
  // The task file is still read from dir_; only the folder passed for included names is checked
  // against the limit.
  EXPECT_TRUE(PreprocessTaskText(dir_ + "/task.tpl", folder, text, error)) << error.GetText();
  const std::string longer = folder + "g";
  EXPECT_FALSE(PreprocessTaskText(dir_ + "/task.tpl", longer, text, error));
  EXPECT_EQ(error.GetText(), "the task folder name is too long (" + std::to_string(longer.size()) +
                                 " characters, at most " + std::to_string(510 - tempName.size()) +
                                 "): " + longer.substr(0, 200) + "...");
}

TEST_F(PreprocessorScratch, EveryByteValuePassesThrough) {
  std::string text;
  for (int c = 0; c < 256; ++c) {
    // The four bytes left out have meanings of their own: '!' starts a comment, '\n' and '\r' end
    // lines, and '\\' begins a joining pair.
    if (c != '!' && c != '\n' && c != '\r' && c != '\\') text.push_back(static_cast<char>(c));
  }
  text += "\n";
  // The length argument keeps the embedded zero bytes, which a C string would end at.
  text += std::string("\0\0x\n", 4);
  Outcome outcome = Run(text);
  ASSERT_TRUE(outcome.ok) << outcome.text;
  EXPECT_EQ(outcome.text, text);
}

TEST_F(PreprocessorScratch, LoneCarriageReturnStaysAndCrLfBecomesLf) {
  // Traced: "a\rb" keeps its lone CR, the "\r\n" after b becomes "\n", and in "\r\r\n" only the
  // second CR, the one before the LF, is dropped.
  Outcome outcome = Run("a\rb\r\nc\r\r\n");
  ASSERT_TRUE(outcome.ok) << outcome.text;
  EXPECT_EQ(outcome.text, "a\rb\nc\r\n");
}

// Malformed input must end in a text or an error message, never a crash.
TEST_F(PreprocessorScratch, MalformedInputNeverCrashes) {
  Write("a.inc", "#define Q x;@(x)\nq\n");
  const std::vector<std::string> pieces = {"#define ",
                                           "#define\t",
                                           "#include ",
                                           "#include a.inc\n",
                                           "M",
                                           "Q",
                                           "(",
                                           ")",
                                           ";",
                                           "@",
                                           "\\\\",
                                           "\\",
                                           "!",
                                           "\n",
                                           "\r\n",
                                           std::string(1, '\0'),
                                           "\xff",
                                           " ",
                                           "\t",
                                           "x",
                                           "#define M a;@a\n",
                                           "M(",
                                           "#define"};
  // The fixed seed makes every round reproducible.
  std::mt19937 random(12345);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 60);
    for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
    Outcome outcome = Run(text);
    // Only a failure's message is checked; a successful text is accepted as it is.
    if (!outcome.ok) {
      EXPECT_FALSE(outcome.text.empty()) << round;
    }
  }
}

TEST_F(PreprocessorScratch, TwoThreadsPreprocessIndependently) {
  // Both folders define V differently and include a part.inc that calls it, so any state shared
  // between threads would mix the outputs. V also applies to the included line, because includes
  // are spliced in before macros expand.
  WriteFile(dir_ + "/one/task.tpl", "#define V@1\n#include part.inc\nv = V\n");
  WriteFile(dir_ + "/one/part.inc", "p = V\n");
  WriteFile(dir_ + "/two/task.tpl", "#define V a;@[a]\n#include part.inc\nv = V(2;\n");
  WriteFile(dir_ + "/two/part.inc", "p = V(3;\n");
  // Each thread counts failures into its own variable, passed by std::ref, so the counters are not
  // shared.
  auto worker = [this](const std::string& folder, const std::string& expected, int& failures) {
    for (int k = 0; k < 200; ++k) {
      std::string text;
      CKorLibError error;
      if (!PreprocessTaskText(dir_ + "/" + folder + "/task.tpl", dir_ + "/" + folder, text,
                              error) ||
          text != expected) {
        ++failures;
      }
    }
  };
  int failuresOne = 0;
  int failuresTwo = 0;
  std::thread one(worker, "one", "p = 1\nv = 1\n", std::ref(failuresOne));
  std::thread two(worker, "two", "p = [3]\nv = [2]\n", std::ref(failuresTwo));
  one.join();
  two.join();
  EXPECT_EQ(failuresOne, 0);
  EXPECT_EQ(failuresTwo, 0);
}

// ---------------------------------------------------------------------------
// The text store itself.

TEST(PreprocTextStore, FullStoreRefusesAndDeletedCellsAreReused) {
  // After "abcd" and its line-end cell all six cells are used, so the store is full. The failed
  // insert of "x" takes no cell, deleting "ab" frees two cells, and "yz" takes them back.
  PreprocText text(6);  // the head and five cells
  EXPECT_EQ(text.PreprocInsertLine("abcd"), 0);
  EXPECT_TRUE(text.IsFull());
  text.set_cursor(0);
  EXPECT_EQ(text.PreprocInsert("x"), -2);
  text.PreprocDelete(2);
  EXPECT_FALSE(text.IsFull());
  EXPECT_EQ(text.PreprocInsert("yz"), 0);
  EXPECT_TRUE(text.IsFull());
  EXPECT_EQ(text.Text(), "yzcd");
}

TEST(PreprocTextStore, ReadLineStopsAtTheLimitOnTheNextCharacter) {
  PreprocText text;
  text.PreprocInsertLine("abcdef");
  text.set_cursor(0);
  std::string line;
  // With max 4, the read stops while a fifth character is present: it returns -2, and the cursor
  // rests on that character.
  EXPECT_EQ(text.PreprocReadLine(line, 4), -2);
  EXPECT_EQ(line, "abcd");
  EXPECT_EQ(text.PreprocReadLine(line, 10), 0);  // from after the cursor: "e" was not copied
  EXPECT_EQ(line, "f");
  // The cursor is now on the line-end cell, the last cell of the chain, so this read finds nothing
  // to copy.
  EXPECT_EQ(text.PreprocReadLine(line, 10), -1);
}

}  // namespace
