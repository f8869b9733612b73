// Loading emitter files: every failure with its exact text and numbering,
// and hostile files that must end in a text, never a crash.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "foundation/expression/expression_evaluator.h"
#include "graph_viewer/pattern_array.h"
#include "pattern_test_files.h"

using namespace kor;

using namespace patterntest;

namespace {

// Header for a two-emitter file: frequency, count N = 2, and "1." as the pattern-factor line. A
// file built on it needs two emitter lines after it, or the read fails.
const char* kHead = "Frequence = 1 Ghz;\r\nN = 2;\r\n1.\r\n";
// A complete emitter line at the origin with unit amplitude and a CR LF end. In the cases it is
// the first of the two emitters that kHead announces.
const char* kGood = "1   X = 0 mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n";

// Loads, computes and writes in one call, with results under a scratch base. It returns the error
// text, or "ok" when HasError is false, so that a table row can compare either outcome as one
// string.
std::string LoadError(const std::string& path) {
  c2DArray array;
  array.LoadComputeWrite(path, Scratch("messages_result"));
  return array.HasError() ? array.GetErrorText() : std::string("ok");
}

TEST(EmitterFileMessages, Table) {
  // Several rows reach one message through different faults (a wrong word, an empty file, nan), so
  // the row names tell them apart. "expression_empty" is built with length 29 so that its NUL byte
  // and the "x" after it stay in the file; built from the bare literal, it would stop at the NUL.
  // Read failures number the emitter from 0: a missing second line gives "N 1" and a broken first
  // line gives "N 0". The non-finite check numbers from 1, so nan on the second line gives "N 2".
  // A bad pattern-factor line such as "f/0" ends the load with the evaluator's own text in braces.
  struct Case {
    const char* name;
    std::string text;
    std::string expected;  // %s: the file's path
  } cases[] = {
      {"frequency_word", "Frequency = 1 Ghz;\r\nN = 1;\r\n1.\r\n",
       "Error when read Frequence from input data file %s"},
      {"empty", "", "Error when read Frequence from input data file %s"},
      {"frequency_nan", "Frequence = nan Ghz;\r\nN = 1;\r\n1.\r\n",
       "Error when read Frequence from input data file %s"},
      {"count_word", "Frequence = 1 Ghz;\r\nM = 3;\r\n1.\r\n",
       "Error when read Number of emitter from input data file %s"},
      {"count_missing", "Frequence = 1 Ghz;\r\n",
       "Error when read Number of emitter from input data file %s"},
      {"expression_missing", "Frequence = 1 Ghz;\nN = 1;\n",
       "Error when read Number of emitter from input data file %s"},
      {"expression_empty", std::string("Frequence = 1 Ghz;\nN = 1;\n\0x\n", 29),
       "Error when read Expression for Directional pattern of one emitter from input data file %s"},
      {"count_zero", "Frequence = 1 Ghz;\nN = 0;\n1.\n",
       "Error when read Number of emitter = 0 < 1 from input data file %s"},
      {"count_negative", "Frequence = 1 Ghz;\nN = -5;\n1.\n",
       "Error when read Number of emitter = -5 < 1 from input data file %s"},
      {"count_huge", "Frequence = 1 Ghz;\nN = 99999;\n1.\n",
       "Number of emitter N = 99999 does not match the size of input data file %s"},
      {"line_missing", std::string(kHead) + kGood,
       "Error when read emitter N 1 from input data file %s"},
      {"line_malformed", std::string(kHead) + "1 X = 1 mm;\r\n" + kGood,
       "Error when read emitter N 0 from input data file %s"},
      {"value_nan",
       std::string(kHead) + kGood + "2   X = nan mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n",
       "Emitter N 2 in input data file %s: value is not a finite number"},
      {"sector_inf",
       std::string(kHead) +
           "1   X = 0 mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree; FiMin = 0 degree; FiMax = inf "
           "degree; cos(f)\r\n" +
           kGood,
       "Emitter N 1 in input data file %s: value is not a finite number"},
      {"all_zero",
       "Frequence = 1 Ghz;\nN = 1;\n1.\n1   X = 0 mm; Y = 0 mm; Amplitude = 0; Faza = 0 degree;\n",
       "Directional pattern is identically zero or not a finite number"},
      {"factor_division",
       "Frequence = 1 Ghz;\nN = 1;\nf/0\n1   X = 0 mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\n",
       "Error when calculate expression for one Directional Pattern {division by zero in x/y}"},
  };
  // Each row writes its own scratch file, named after the row, so rows never read each other's
  // contents.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Scratch(std::string("messages_") + c.name + ".dat");
    WriteText(path, c.text);
    // The expected text is used as the format, and its %s takes the path written for the row.
    EXPECT_EQ(LoadError(path), platform::FormatC(c.expected.c_str(), path.c_str()));
  }
}

// A file an editor saved with the UTF-8 byte-order mark in front is read as
// the same file without it; the mark anywhere else is no part of a line.
TEST(EmitterFileMessages, AByteOrderMarkBeforeTheFrequencyLineIsSkipped) {
  const std::string text =
      std::string(kHead) + kGood + "2   X = 150 mm; Y = 0 mm; Amplitude = 1; Faza = 30 degree;\r\n";
  const std::string plain = Scratch("bom_plain.dat");
  const std::string marked = Scratch("bom_marked.dat");
  WriteText(plain, text);
  // The same bytes behind the mark must give the same frequency, KND, grid and amplitudes as the
  // plain file.
  WriteText(marked, "\xEF\xBB\xBF" + text);
  c2DArray expected, read;
  expected.LoadComputeWrite(plain, Scratch("bom_plain_result"));
  read.LoadComputeWrite(marked, Scratch("bom_marked_result"));
  ASSERT_FALSE(expected.HasError()) << expected.GetErrorText();
  ASSERT_FALSE(read.HasError()) << read.GetErrorText();
  EXPECT_EQ(read.GetFrequencyGHz(), 1.0);
  EXPECT_EQ(read.GetKnd(), expected.GetKnd());
  ASSERT_EQ(read.GetAngleCount(), expected.GetAngleCount());
  // Samples every 37th index (0, 37, 74 and so on) instead of comparing every angle.
  for (int i = 0; i < read.GetAngleCount(); i += 37)
    EXPECT_EQ(read.GetAmplitude(i), expected.GetAmplitude(i));

  const std::string twice = Scratch("bom_twice.dat");
  // Only one mark is skipped, so the second is left in front of "Frequence" and the first line
  // fails as a bad frequency word would.
  WriteText(twice, "\xEF\xBB\xBF\xEF\xBB\xBF" + text);
  EXPECT_EQ(LoadError(twice), "Error when read Frequence from input data file " + twice);
}

TEST(EmitterFileMessages, Names) {
  // An empty name and one of 801 characters are refused before any open. A missing file gives the
  // system's error text after the colon.
  EXPECT_EQ(LoadError(""), "Input File name is NULL");
  EXPECT_EQ(LoadError(std::string(801, 'a')), "Input file name is too long (801 characters)");
  const std::string missing = Scratch("no_such_emitters.dat");
  EXPECT_EQ(LoadError(missing),
            "Error when open input data file " + missing + ": No such file or directory");
}

// At most one emitter per 32 bytes plus one: 2,000 bytes hold N = 63, not 64.
TEST(EmitterFileMessages, SizeCheckAt2000Bytes) {
  // The padding line is no emitter line. With 63 ≤ 2000/32 + 1 = 63.5, N = 63 passes the size
  // check and then fails on reading emitter N 1. N = 64 fails the size check itself.
  for (int n : {63, 64}) {
    std::string text = platform::FormatC("Frequence = 1 Ghz;\r\nN = %d;\r\n1.\r\n", n) + kGood;
    // Pads with 'x' up to 1998 bytes, so the final CR LF makes exactly 2000; this depends on the
    // text so far being shorter than 1998.
    text += std::string(2000 - text.size() - 2, 'x') + "\r\n";
    ASSERT_EQ(text.size(), 2000u);
    const std::string path = Scratch(platform::FormatC("size_%d.dat", n));
    WriteText(path, text);
    const std::string expected =
        n == 63 ? "Error when read emitter N 1 from input data file " + path
                : "Number of emitter N = 64 does not match the size of input data file " + path;
    EXPECT_EQ(LoadError(path), expected);
  }
}

// Hostile files end in an error text or in a pattern, never in a crash or
// an allocation the file cannot justify.
TEST(EmitterFileMessages, HostileFiles) {
  // A fixed seed gives the same 3000 noise bytes, NULs included, on every run.
  std::mt19937 random(12345);
  std::string noise(3000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::string longToken(1500, '(');
  const std::string deep = std::string(900, '(') + "f" + std::string(90, ')');
  // The files cover noise alone, a count of 2147483647 or twenty digits, huge or negative numbers,
  // and 1500 or 5000 open brackets. They also hold 900 open brackets against 90 closing ones,
  // printf conversions such as %n where expressions go, CR-only line ends, a first line of 5000
  // letters and a 2000-digit emitter label.
  const std::vector<std::string> files = {
      noise,
      "Frequence = 1 Ghz;\nN = 2147483647;\n1.\n" + noise,
      "Frequence = 1 Ghz;\nN = 99999999999999999999;\n1.\n",
      "Frequence = 1e308 Ghz;\nN = 1;\n1.\n1   X = 1 mm; Y = 0 mm; Amplitude = 1; Faza = 0 "
      "degree;\n",
      "Frequence = 1 Ghz;\nN = 1;\n1.\n1   X = 1e300 mm; Y = 0 mm; Amplitude = 1e308; Faza = 0 "
      "degree;\n",
      "Frequence = -1 Ghz;\nN = 1;\n1.\n1   X = 1 mm; Y = 0 mm; Amplitude = -1; Faza = 1e300 "
      "degree;\n",
      "Frequence = 1 Ghz;\nN = 1;\n1.\n1   X = 0 mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree; "
      "FiMin = 0 degree; "
      "FiMax = 1 degree; " +
          longToken + "\n",
      "Frequence = 1 Ghz;\nN = 1;\n1.\n1   X = 0 mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree; "
      "FiMin = 0 degree; "
      "FiMax = 90 degree; " +
          deep + "\n",
      "Frequence = 1 Ghz;\nN = 1;\n" + std::string(5000, '(') + "\n" + kGood,
      "Frequence = 1 Ghz;\nN = 1;\n%s%n%s\n1   X = 0 mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree; "
      "FiMin = 0 "
      "degree; FiMax = 1 degree; %n%s%d\n",
      "Frequence = 1 Ghz;\rN = 1;\r1.\r" + std::string(kGood),
      std::string(5000, 'F') + "\n",
      "Frequence = 1 Ghz;\nN = 1;\n1.\n" + std::string(2000, '1') + "   X = 0 mm;\n",
  };
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string path = Scratch(platform::FormatC("hostile_%zu.dat", i));
    WriteText(path, files[i]);
    c2DArray array;
    array.LoadComputeWrite(path, Scratch("hostile_result"));
    // The range is changed even after a failed load, so that call is exercised on arrays in either
    // state.
    array.SetAngleRange(-1, 1);
    // Whether or not HasError is set, every file must leave some text behind.
    EXPECT_FALSE(array.GetErrorText().empty());
    if (!array.HasError()) {
      EXPECT_GE(array.GetEmitterCount(), 1);
    }
  }
}

// The engine's evaluations never touch the global evaluator state.
TEST(EmitterFileMessages, GlobalEvaluatorStaysInDegrees) {
  const std::string path = Scratch("global_context.dat");
  WriteText(path,
            "Frequence = 1 Ghz;\nN = 1;\nf*2\n1   X = 0 mm; Y = 0 mm; Amplitude = 1; Faza = 0 "
            "degree; FiMin = -180 "
            "degree; FiMax = 180 degree; cos(f)^2\n");
  // The global f is set to 7 before the load; the load must neither read it nor overwrite it.
  SetExpressionVariable("f", 1, 7.0);
  c2DArray array;
  array.LoadComputeWrite(path, Scratch("global_context"));
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  EXPECT_EQ(GetVariable("f"), 7.0);
  char text[] = "sin(90)";
  double value = 0;
  // A result of 1 for sin(90) shows that the global evaluator still takes degrees after the load.
  ASSERT_EQ(EvaluateExpression(text, &value), 0);
  EXPECT_NEAR(value, 1.0, 1e-15);
}

// A FIFO in place of the emitter file, or of the cache of a large array,
// opens without waiting for a writer: the emitter file is refused by name,
// the cache is passed over and the pattern computed.
TEST(EmitterFileMessages, AFifoIsRefusedWithoutWaiting) {
  const std::string fifo = Scratch("fifo_input.dat");
  // Removes what an earlier run left, since mkfifo fails when the name already exists.
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  c2DArray array;
  array.LoadComputeWrite(fifo, Scratch("fifo_input"));
  EXPECT_EQ(array.GetErrorText(),
            "Error when open input data file " + fifo + ": not a regular file");

  // Four hundred emitters, 1 mm apart on x, make an array large enough to keep a cache under the
  // name input + "_Temp1".
  std::vector<TestEmitter> emitters(400);
  for (int i = 0; i < 400; ++i) emitters[static_cast<size_t>(i)].xMm = i;
  const std::string input = Scratch("fifo_cache.dat");
  WriteText(input, DatText(1.0, emitters));
  const std::string cache = input + "_Temp1";
  std::remove(cache.c_str());
  std::remove((cache + ".chk").c_str());
  ASSERT_EQ(mkfifo(cache.c_str(), 0600), 0);
  // The check file exists, so the cache name itself is opened, and there it finds the FIFO.
  WriteText(cache + ".chk", "anything\r\n");
  c2DArray large;
  large.LoadComputeWrite(input, Scratch("fifo_cache"));
  EXPECT_FALSE(large.HasError()) << large.GetErrorText();
  // A NaN compares unequal to itself, so this equality fails on a NaN amplitude.
  EXPECT_EQ(large.GetAmplitude(0), large.GetAmplitude(0));  // computed, not NaN
}

}  // namespace
