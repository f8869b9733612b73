// KORPLOT's lists: ".soc" files with the user X unit in front of the common
// block, new lists with the nine plot keys, element numbers left to the
// readers. The expected files are written out by hand.

#include "smatrix_viewer/plot/korplot_flavour.h"

#include "plot_framework/lists/tests/list_test_fixture.h"

namespace {

std::string SocHeader(const std::string& listPath) {
  return "!Graphics data\r\n!file name : " + listPath +
         "\r\n!Data file for draw S-matrix graphics\r\n"
         "!SFileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2\r\n";
}

class KorplotListTest : public ListTest {
 protected:
  std::unique_ptr<GraphListDocument> OpenSoc(const std::string& path) {
    // A reader that clamps element numbers to at least 1 itself.
    return OpenListDocument(
        KorplotFlavour([this] { return std::make_unique<TableLoader>(&log_, true); }), profile_,
        path);
  }
};

TEST_F(KorplotListTest, SavedListWithTheUserUnitIsByteIdentical) {
  Write("a.s", kThreePoints);
  // Slot 0 and 15 carry other colours, styles and widths than the defaults.
  const std::string pointColors =
      "#sDrawPointColor 255; 255; 1; 30; 65280; 0; 50; 16776960; 0; 50; 16711935; 0; 50;"
      " 65535; 0; 50; 8388608; 0; 50; 32768; 0; 50; 8421376; 0; 50; 5248; 0; 50;"
      " 8388736; 0; 50; 32896; 0; 50; 8421504; 0; 50; 12582912; 0; 50; 49152; 0; 50;"
      " 12632064; 0; 50; 1193046; 4; 75;";
  const std::string text =
      "#KORPLOT\r\n!Graphics parameters\r\n"
      "#dXAxiesUnit 1e-09\r\n#dXAxiesName ns\r\n"
      "#PointDrawFlag 1; 0;\r\n#nXType 4\r\n#nYType 3\r\n"
      "#Xmin 0.5\r\n#Xmax 2.25\r\n#Ymin -3\r\n#Ymax 0\r\n"
      "#nAFlagX 0\r\n#nAFlagY 1\r\n#EditorFileName mousepad\r\n"
      "#sDrawTextFont Arial;-13;0;0;0;700;0;0;0;2;\r\n"
      "#sDrawTextColor 0;\r\n#sDrawBckgrdColor 16777215;\r\n"
      "#sDrawAxiesColor 128;\r\n#sDrawGridColor 8421504;\r\n" +
      pointColors + "\r\n" + SocHeader(Path("l.soc")) + "a.s A 1 2 1 1 1\r\n";
  Write("l.soc", text);
  auto doc = OpenSoc(Path("l.soc"));
  EXPECT_EQ(doc->Parameters().extras[kXUnitFactorExtra].number, 1e-9);
  EXPECT_EQ(doc->Parameters().extras[kXUnitNameExtra].text, " ns");
  ASSERT_EQ(doc->GraphCount(), 1);
  EXPECT_EQ(doc->Graph(0).PointCount(), 3);
  ASSERT_EQ(doc->SaveParameters(), 0);
  EXPECT_EQ(Read(Path("l.soc")), text);
}

TEST_F(KorplotListTest, DataFileOpensAsANewListWithTheNineKeys) {
  // What KORPLOT saved last shows in the new list's keys.
  profile_.WriteString("#KORGROTS", "#KORGROTS", "#nYType 2\x01#Xmax 7.5\x01#nAFlagY 0\x01");
  Write("x.s2p", kThreePoints);
  const std::string keys =
      "#PointDrawFlag 1\r\n#nXType 0\r\n#nYType 2\r\n#Xmin 1\r\n#Xmax 7.5\r\n"
      "#Ymin 1\r\n#Ymax 1.2\r\n#nAFlagX 1\r\n#nAFlagY 0\r\n";
  auto doc = OpenSoc(Path("x.s2p"));
  EXPECT_EQ(doc->GetPathName(), Path("x.soc"));
  EXPECT_EQ(Read(Path("x.soc")), "#KORPLOT\r\n!Graphics parameters\r\n" + keys +
                                     SocHeader(Path("x.soc")) + "x.s2p x.s2p 1 1 1 1 1\r\n");
  ASSERT_EQ(doc->GraphCount(), 1);
  EXPECT_EQ(doc->Graph(0).PointCount(), 3);
  EXPECT_EQ(doc->ErrorText(), "");

  // x.soc exists now: the next list is x.$OC, and a stale one is overwritten.
  Write("x.$OC", "old");
  auto again = OpenSoc(Path("x.s2p"));
  EXPECT_EQ(again->GetPathName(), Path("x.$OC"));
  EXPECT_EQ(Read(Path("x.$OC")), "#KORPLOT\r\n!Graphics parameters\r\n" + keys +
                                     SocHeader(Path("x.$OC")) + "x.s2p x.s2p 1 1 1 1 1\r\n");
}

TEST_F(KorplotListTest, OtherListsAndDoubleBracesGiveGraphErrors) {
  // A KORLOBE list is no KORPLOT list: it becomes the data file of a new one.
  Write("l.dop", "#KORGROTS\n!Graphics parameters\n");
  auto fromDop = OpenSoc(Path("l.dop"));
  EXPECT_EQ(fromDop->GetPathName(), Path("l.soc"));
  ASSERT_EQ(fromDop->GraphCount(), 1);
  EXPECT_EQ(fromDop->Graph(0).GraphicsName, "Error_when_read_l.dop");
  EXPECT_EQ(fromDop->Graph(0).PointCount(), 0);

  Write("a.s", kThreePoints);
  Write("e.soc", "#KORPLOT\n{{[a.s]}} X 1 1 1 1 1\n{[a.s]} Y 1 1 1 1 1\n");
  auto braces = OpenSoc(Path("e.soc"));
  ASSERT_EQ(braces->GraphCount(), 2);
  EXPECT_EQ(braces->Graph(0).GraphicsName,
            "Error_expression_double_braces_write_one_pair_{...}_{{[a.s]}}");
  EXPECT_EQ(braces->Graph(0).PointCount(), 0);
  EXPECT_EQ(braces->Graph(1).GraphicsName, "Y");
  EXPECT_EQ(braces->Graph(1).PointCount(), 3);
}

TEST_F(KorplotListTest, ElementNumbersAreLeftToTheReader) {
  Write("a.s", kThreePoints);
  Write("l.soc", "#KORPLOT\na.s A 1 50 0 -3 7\nmissing.s M 1 0 0 0 0\n");
  auto doc = OpenSoc(Path("l.soc"));
  ASSERT_EQ(log_.numbers.size(), 2u);
  EXPECT_EQ(log_.numbers[0].Input1, 50);
  EXPECT_EQ(log_.numbers[0].Mod1, 0);
  EXPECT_EQ(log_.numbers[0].Input2, -3);
  EXPECT_EQ(log_.numbers[0].Mod2, 7);
  EXPECT_EQ(log_.numbers[1].Input1, 0);
  ASSERT_EQ(doc->SaveParameters(), 0);
  const std::string text = Read(Path("l.soc"));
  // The reader's numbers are shown after a good read; the list keeps the
  // numbers written in it, and its name after a failed read.
  EXPECT_EQ(doc->Graph(0).Numbers().Input2, 1);
  EXPECT_NE(text.find("\r\na.s A 1 50 0 -3 7\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nmissing.s M 1 0 0 0 0\r\n"), std::string::npos);
  // Markers are drawn unless a list says otherwise.
  EXPECT_NE(text.find("\r\n#PointDrawFlag 1; 1;\r\n"), std::string::npos);
}

TEST_F(KorplotListTest, ListWithoutTheUnitKeysTakesTheSavedOnes) {
  Write("a.s", kThreePoints);
  Write("bare.soc", "#KORPLOT\na.s\n");
  auto fresh = OpenSoc(Path("bare.soc"));
  EXPECT_EQ(fresh->Parameters().extras[kXUnitFactorExtra].number, 0.0);
  EXPECT_EQ(fresh->Parameters().extras[kXUnitNameExtra].text, "");

  Write("unit.soc", "#KORPLOT\n#dXAxiesUnit 1e-6\n#dXAxiesName MHz\na.s\n");
  ASSERT_EQ(OpenSoc(Path("unit.soc"))->SaveParameters(), 0);
  auto later = OpenSoc(Path("bare.soc"));
  EXPECT_EQ(later->Parameters().extras[kXUnitFactorExtra].number, 1e-6);
  EXPECT_EQ(later->Parameters().extras[kXUnitNameExtra].text, " MHz");
}

}  // namespace
