// Files carry C-locale numbers whatever the user's locale.

#include <gtest/gtest.h>

#include <clocale>

#include "graph_viewer/pattern_array.h"
#include "pattern_test_files.h"

using namespace kor;

using namespace patterntest;

namespace {

TEST(PatternLocale, DecimalCommaLocaleReadsAndWritesPoints) {
  // The string copy is needed because the next setlocale call may overwrite the text that the
  // returned pointer refers to.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not installed";
  const std::string input = Scratch("locale.dat");
  WriteText(input,
            "Frequence = 2.5 Ghz;\r\nN = 1;\r\n1.\r\n"
            "1   X = 0.5 mm; Y = 0 mm; Amplitude = 1.5; Faza = 0 degree; FiMin = -180 degree; "
            "FiMax = 180 "
            "degree; cos(f)\r\n");
  c2DArray array;
  array.LoadComputeWrite(input, Scratch("locale"));
  // The locale is restored before any ASSERT can return early, so later code runs under the saved
  // locale.
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_FALSE(array.HasError()) << array.GetErrorText();
  // Under a comma-decimal parse, "2.5" would stop at the point and read as 2.
  EXPECT_EQ(array.GetFrequencyGHz(), 2.5);
  EXPECT_NEAR(array.GetKnd(), 2.0, 1e-3);
  const std::string result = ReadText(Scratch("locale1"));
  // rfind at position 0 checks that the output starts with the input's point-decimal text.
  EXPECT_EQ(
      result.rfind(
          "Frequence = 2.5 Ghz;\r\nN = 1;\r\n1.\r\n1   X = 0.5 mm; Y = 0 mm; Amplitude = 1.5;", 0),
      0u);
}

}  // namespace
