#include "plot_framework/lists/parameter_block.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

using namespace kor;

namespace {
std::string PointColorLine(int count) {
  std::string line = "#sDrawPointColor";
  for (int k = 0; k < count; ++k) line += " " + std::to_string(1000 + k) + ";";
  return line;
}

TEST(ParseParameterLineTest, FontKeepsWhatTheLineDoesNotGive) {
  ParameterBlock b;
  b.sDrawTextFont.italic = 1;
  b.sDrawTextFont.quality = 5;
  ParseParameterLine(b, "#sDrawTextFont Arial;-13;0;0;0;700;");
  EXPECT_EQ(b.sDrawTextFont.face, "Arial");
  EXPECT_EQ(b.sDrawTextFont.height, -13);
  EXPECT_EQ(b.sDrawTextFont.weight, 700);
  EXPECT_EQ(b.sDrawTextFont.italic, 1);
  EXPECT_EQ(b.sDrawTextFont.quality, 5);

  ParseParameterLine(b, "#sDrawTextFont Times New Roman;1;2;3;4;5;0;1;1;3;");
  EXPECT_EQ(b.sDrawTextFont.face, "Times New Roman");
  EXPECT_EQ(b.sDrawTextFont.width, 2);
  EXPECT_EQ(b.sDrawTextFont.italic, 0);
  EXPECT_EQ(b.sDrawTextFont.underline, 1);
  EXPECT_EQ(b.sDrawTextFont.strikeOut, 1);
  EXPECT_EQ(b.sDrawTextFont.quality, 3);

  // No ';', or ';' right behind the key: the line is ignored.
  ParseParameterLine(b, "#sDrawTextFont Courier");
  ParseParameterLine(b, "#sDrawTextFont;Courier;9;");
  EXPECT_EQ(b.sDrawTextFont.face, "Times New Roman");
  ParseParameterLine(b, "#sDrawTextFont " + std::string(40, 'F') + ";");
  EXPECT_EQ(b.sDrawTextFont.face, std::string(31, 'F'));
}

// Pen styles 0 to 4 exist; any other number a list holds becomes the
// nearest of them (style 5 drew nothing in the plot but a solid sample).
TEST(ParseParameterLineTest, PenStylesAreClampedToTheStylesThatExist) {
  const struct {
    long long read;
    int kept;
  } cases[] = {{0, 0}, {3, 3}, {4, 4}, {5, 4}, {6, 4}, {-1, 0}, {-7, 0}, {99, 4}};
  for (const auto& c : cases) {
    std::string line = "#sDrawPointColor 255;";
    for (int slot = 0; slot < 16; ++slot)
      line += " 0; " + std::to_string(slot == 7 ? c.read : 1) + "; 10;";
    ParameterBlock b;
    ParseParameterLine(b, line);
    EXPECT_EQ(b.Slots[7].PenStyle, c.kept) << c.read;
    EXPECT_EQ(b.Slots[6].PenStyle, 1);
  }
}

TEST(ParseParameterLineTest, PointColourTakesSlotsOnlyWithExactly49Values) {
  struct Case {
    int count;
    bool slotsSet;
  };
  for (Case c : {Case{1, false}, Case{48, false}, Case{49, true}, Case{50, true}}) {
    ParameterBlock b;
    ParseParameterLine(b, PointColorLine(c.count));
    EXPECT_EQ(b.sDrawPointColor, 1000u) << c.count;
    for (const GraphStyle& slot : b.Slots) EXPECT_EQ(slot.MarkerColor, 1000u);
    const ParameterBlock defaults;
    if (c.slotsSet) {
      EXPECT_EQ(b.Slots[0].Color, 1001u);
      EXPECT_EQ(b.Slots[0].PenStyle, 4);  // 1002 clamped to the last style
      EXPECT_EQ(b.Slots[15].PenWidth, 1048);
    } else {
      EXPECT_EQ(b.Slots[0].Color, defaults.Slots[0].Color) << c.count;
      EXPECT_EQ(b.Slots[15].PenWidth, defaults.Slots[15].PenWidth) << c.count;
    }
  }
  ParameterBlock b;
  ParseParameterLine(b, "#sDrawPointColor x;");
  EXPECT_EQ(b.sDrawPointColor, 255u);
  ParseParameterLine(b, "#sDrawPointColor -1;");
  EXPECT_EQ(b.sDrawPointColor, 0xFFFFFFFFu);
}

TEST(ParseParameterLineTest, KeysValuesAndIgnoredLines) {
  ParameterBlock b;
  ParseParameterLine(b, "   #Xmin 5.5");  // a leading blank is cleaned away
  EXPECT_EQ(b.Xmin, 5.5);
  ParseParameterLine(b, "#Xmax 7 ! comment");
  EXPECT_EQ(b.Xmax, 7.0);
  ParseParameterLine(b, "#XminLonger 9");  // a longer word matches its key
  EXPECT_EQ(b.Xmin, 5.5);                  // but "Longer 9" is no number
  ParseParameterLine(b, "#nXType1");
  EXPECT_EQ(b.nXType, 1);
  ParseParameterLine(b, "!#Ymin 3");
  ParseParameterLine(b, "Ymin 3");
  ParseParameterLine(b, "#Ymin nan");
  ParseParameterLine(b, "#Ymin 1e999");
  EXPECT_EQ(b.Ymin, 1.0);
  ParseParameterLine(b, "#PointDrawFlag 1; 0;");
  EXPECT_EQ(b.DrawPoint, 1);
  EXPECT_EQ(b.Reduct, 0);
  ParseParameterLine(b, "#PointDrawFlag 0");
  EXPECT_EQ(b.DrawPoint, 0);
  EXPECT_EQ(b.Reduct, 0);
  ParseParameterLine(b, "#nAFlagY 99999999999");
  EXPECT_EQ(b.nAFlagY, 1);
  ParseParameterLine(b, "#sDrawBckgrdColor 123;");
  EXPECT_EQ(b.sDrawBckgrdColor, 123u);
  ParseParameterLine(b, "#Unknown 3");
}

TEST(ParseParameterLineTest, EditorNameKeepsItsSeparatingBlank) {
  ParameterBlock b;
  ParseParameterLine(b, "#EditorFileName  \"/opt/my  editor/ed\" -n");
  EXPECT_EQ(b.EditorFileName, " \"/opt/my  editor/ed\" -n");
  ParseParameterLine(b, "#EditorFileName");
  EXPECT_EQ(b.EditorFileName, "");
}

TEST(ParseParameterLineTest, ExtraKeysOfAFlavour) {
  const std::vector<ExtraParameterKey> keys = {{"#XUnitFactor", false}, {"#XUnitName", true}};
  ParameterBlock b;
  ParseParameterLine(b, "#XUnitFactor 1e-9", keys);
  ParseParameterLine(b, "#XUnitName GHz", keys);
  ASSERT_EQ(b.extras.size(), 2u);
  EXPECT_EQ(b.extras[0].number, 1e-9);
  EXPECT_EQ(b.extras[1].text, " GHz");
  const std::vector<std::string> lines = FormatParameterBlock(b, keys);
  EXPECT_EQ(lines[0], "#XUnitFactor 1e-09");
  EXPECT_EQ(lines[1], "#XUnitName GHz");
  EXPECT_EQ(lines[2], "#PointDrawFlag 0; 1;");
}

TEST(FormatParameterBlockTest, DefaultBlockLineByLine) {
  const std::vector<std::string> lines = FormatParameterBlock(ParameterBlock{});
  ASSERT_EQ(lines.size(), 16u);
  const std::vector<std::string> expected = {
      "#PointDrawFlag 0; 1;",
      "#nXType 0",
      "#nYType 0",
      "#Xmin 1",
      "#Xmax 10",
      "#Ymin 1",
      "#Ymax 1.2",
      "#nAFlagX 1",
      "#nAFlagY 1",
      "#EditorFileName xdg-open",
      "#sDrawTextFont Times New Roman;0;0;0;0;400;0;0;0;2;",
      "#sDrawTextColor 0;",
      "#sDrawBckgrdColor 16777215;",
      "#sDrawAxiesColor 0;",
      "#sDrawGridColor 0;",
  };
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(lines[k], expected[k]);
  // 0xFF0000 = 16711680 is slot 0's colour, 0x00C0C0 = 49344 slot 15's.
  EXPECT_EQ(lines[15].substr(0, 38), "#sDrawPointColor 255; 16711680; 0; 50;");
  EXPECT_EQ(lines[15].substr(lines[15].size() - 14), " 49344; 0; 50;");
}

TEST(FormatParameterBlockTest, WrittenBlockReadsBackTheSame) {
  ParameterBlock b;
  ParseParameterLine(b, "#Xmin -90");
  ParseParameterLine(b, "#sDrawTextFont Arial;-13;0;0;0;700;1;0;0;4;");
  ParseParameterLine(b, PointColorLine(49));
  ParseParameterLine(b, "#EditorFileName my editor");
  ParameterBlock read;
  for (const std::string& line : FormatParameterBlock(b)) ParseParameterLine(read, line);
  EXPECT_EQ(FormatParameterBlock(read), FormatParameterBlock(b));
  EXPECT_EQ(read.Xmin, -90.0);
  EXPECT_EQ(read.sDrawTextFont.italic, 1);
  EXPECT_EQ(read.Slots[7].PenWidth, 1024);
}

// A range key reads back as the range shown: its six digits where they give
// that range again to a millionth of its width (the lines of every list
// written before, a zoom's rounding noise included), as many more as the
// value needs where they do not. Expected texts worked out by hand.
TEST(FormatParameterBlockTest, RangeKeysReadBackAsTheRangeShown) {
  struct Case {
    double low, high;
    const char* lowText;
    const char* highText;
  };
  const Case cases[] = {
      {1.0, 2.0, "1", "2"},
      {-90.0, 90.0, "-90", "90"},
      {2.9844e9, 3.1e9, "2.9844e+09", "3.1e+09"},
      {-0.0, 1.0, "-0", "1"},
      // A zoom's rounding noise and a half turn keep their six digits.
      {0.1 + 0.2, 8.0, "0.3", "8"},
      {2.2250000000000005, 6.075, "2.225", "6.075"},
      {-3.141592653589, 3.141592653589, "-3.14159", "3.14159"},
      // A narrow zoom needs its digits: six would read back as a flat range.
      {0.999999998, 0.999999999, "0.999999998", "0.999999999"},
      {0.99999999825000003, 0.99999999875000003, "0.99999999825", "0.99999999875"},
      {10.0001234, 10.0002, "10.0001234", "10.0002"},
      {2984412345.0, 2984412346.5, "2984412345", "2984412346.5"},
      // A range of no width reads back exactly.
      {1.61 + 0.3, 1.61 + 0.3, "1.9100000000000001", "1.9100000000000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lowText);
    ParameterBlock b;
    b.Xmin = b.Ymin = c.low;
    b.Xmax = b.Ymax = c.high;
    const std::vector<std::string> lines = FormatParameterBlock(b);
    const std::vector<std::string> newList = FormatNewListKeys(b);
    const std::vector<std::string> expected = {
        std::string("#Xmin ") + c.lowText, std::string("#Xmax ") + c.highText,
        std::string("#Ymin ") + c.lowText, std::string("#Ymax ") + c.highText};
    ParameterBlock read;
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(lines[3 + k], expected[k]);
      EXPECT_EQ(newList[3 + k], expected[k]);
      ParseParameterLine(read, lines[3 + k]);
    }
    EXPECT_EQ(std::signbit(read.Xmin), std::signbit(c.low));
    const double slack = 1e-6 * (c.high - c.low);
    EXPECT_LE(std::fabs(read.Xmin - c.low), slack);
    EXPECT_LE(std::fabs(read.Xmax - c.high), slack);
    EXPECT_LE(std::fabs(read.Ymin - c.low), slack);
    EXPECT_LE(std::fabs(read.Ymax - c.high), slack);
  }
}

// In a decimal-comma locale the range keys keep the C locale's point, and
// their digits still read back.
TEST(FormatParameterBlockTest, RangeKeysInADecimalCommaLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (!previous) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  ParameterBlock b;
  b.Ymin = 0.999999998;
  b.Ymax = 0.999999999;
  const std::vector<std::string> lines = FormatParameterBlock(b);
  ParameterBlock read;
  for (const std::string& line : lines) ParseParameterLine(read, line);
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(lines[5], "#Ymin 0.999999998");
  EXPECT_EQ(lines[6], "#Ymax 0.999999999");
  EXPECT_EQ(read.Ymin, 0.999999998);
}
}  // namespace
