/*
 * Round-trip tests of the block list's text form: WriteBlockList renders the chain between
 * "#BlockListBegin" and "#BlockListEnd", and ReadBlockList parses the text after the begin line
 * from a FILE stream, appending entries at the list's empty end node. Helpers put the text into a
 * temporary stream and compare two chains field by field. On unreadable text the reader sets one
 * error message, closes the stream and sets the caller's pointer to null, which the tests detect
 * through the pointer they passed. Blocks read before the fault are kept, and the list still ends
 * with an empty node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/sections/block_list.h"
#include "foundation/task/tests/step_records_fixture.h"

using namespace kor;

namespace {

// A stream holding text, positioned at its start (the caller's reader
// stands after "#BlockListBegin").
std::FILE* StreamOf(const std::string& text) {
  std::FILE* stream = std::tmpfile();
  if (stream) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::rewind(stream);
  }
  return stream;
}

// Drops everything up to and including the first newline; with no newline, find returns npos, npos
// + 1 wraps to 0 and the whole text is kept.
std::string AfterBeginLine(const std::string& text) {
  return text.substr(text.find('\n') + 1);
}

// Walks both chains in step up to a's empty end node, after which both must stand on an empty node
// and b must have nothing beyond it, so a longer or shorter b fails.
void ExpectSameBlocks(const CKorVXH_BlockList& a, const CKorVXH_BlockList& b) {
  const CKorVXH_BlockList* x = &a;
  const CKorVXH_BlockList* y = &b;
  for (; x && y && x->GetBlockNumber() != 0; x = x->GetNext(), y = y->GetNext()) {
    const int n = x->GetBlockNumber();
    EXPECT_EQ(y->GetBlockNumber(), n);
    EXPECT_EQ(y->GetKeyword(), x->GetKeyword()) << n;
    EXPECT_TRUE(y->GetForm() == x->GetForm()) << n;
    EXPECT_EQ(y->GetMaterial(), x->GetMaterial()) << n;
    EXPECT_EQ(y->GetInputSignal(), x->GetInputSignal()) << n;
    EXPECT_EQ(y->GetInputPhase(), x->GetInputPhase()) << n;
    EXPECT_EQ(y->GetInputW(), x->GetInputW()) << n;
    EXPECT_EQ(y->GetBlockType(), x->GetBlockType()) << n;
    EXPECT_EQ(y->GetNodeCount(), x->GetNodeCount()) << n;
    // Numbers pass through "%lg": six significant digits, rounded.
    EXPECT_NEAR(y->GetX0(), x->GetX0(), 5e-6 * std::abs(x->GetX0())) << n;
    EXPECT_NEAR(y->GetY0(), x->GetY0(), 5e-6 * std::abs(x->GetY0())) << n;
    EXPECT_NEAR(y->GetXmin(), x->GetXmin(), 5e-6 * std::abs(x->GetXmin())) << n;
    EXPECT_NEAR(y->GetXmax(), x->GetXmax(), 5e-6 * std::abs(x->GetXmax())) << n;
    EXPECT_NEAR(y->GetYmin(), x->GetYmin(), 5e-6 * std::abs(x->GetYmin())) << n;
    EXPECT_NEAR(y->GetYmax(), x->GetYmax(), 5e-6 * std::abs(x->GetYmax())) << n;
    ASSERT_EQ(y->GetPointCount(), x->GetPointCount()) << n;
    for (int i = 0; i < x->GetPointCount(); ++i) {
      EXPECT_NEAR(y->GetPointsX()[i], x->GetPointsX()[i], 5e-6 * std::abs(x->GetPointsX()[i]));
      EXPECT_NEAR(y->GetPointsY()[i], x->GetPointsY()[i], 5e-6 * std::abs(x->GetPointsY()[i]));
    }
  }
  // A null x here would mean that a ended without its empty node.
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(x->GetBlockNumber(), 0);
  EXPECT_EQ(y->GetBlockNumber(), 0);
  EXPECT_EQ(y->GetNext(), nullptr);
}

}  // namespace

class BlockListTextTest : public StepRecordsTest {
 protected:
  void Add(const std::string& text) {
    list_.AddBlockLine(text, error_, &param_);
    ASSERT_FALSE(error_.IsError()) << ErrorText();
  }
  // Reads text (after its begin line) into a fresh list.
  void ReadInto(CKorVXH_BlockList& list, const std::string& text, CKorLibError& e, bool& closed) {
    std::FILE* stream = StreamOf(AfterBeginLine(text));
    ASSERT_NE(stream, nullptr);
    list.ReadBlockList(stream, e);
    closed = stream == nullptr;
    if (stream) std::fclose(stream);
  }
  CKorVXH_BlockList list_;
};

TEST_F(BlockListTextTest, LinkedMetalRectangleIsWrittenExactly) {
  Add("BLOCK 1;\nRECT_STAT METAL; 0; 2; 0; 1;\n");
  list_.SetLinkPosition(1, 0.001, 0.002, error_);
  std::string text;
  EXPECT_EQ(list_.WriteBlockList(text), 1);
  // Linking put the block's number 1 in the seventh place; the type 101 is in the ninth and the
  // point count 0 in the last.
  EXPECT_EQ(text,
            "#BlockListBegin\n"
            "RECT_STAT \n"
            "METAL\n"
            "\n"
            "\n"
            "\n"
            "0.001 0.002 0 0.002 0.001 0 1 0 101 0\n"
            "#BlockListEnd");

  CKorVXH_BlockList back;
  CKorLibError e;
  bool closed = false;
  ReadInto(back, text, e, closed);
  ASSERT_FALSE(e.IsError()) << e.GetText();
  EXPECT_FALSE(closed);
  ExpectSameBlocks(list_, back);
  // Exact equality holds here because 0.002 and 0.001 pass through six significant digits
  // unchanged.
  EXPECT_EQ(back.GetXmax(), 0.002);
  EXPECT_EQ(back.GetX0(), 0.001);
}

TEST_F(BlockListTextTest, EmptyListAndListWithoutEmptyEnd) {
  std::string text;
  // An empty list writes just the two marker lines; once its only node gets number 3 there is no
  // empty end node left, and WriteBlockList returns 0.
  EXPECT_EQ(list_.WriteBlockList(text), 1);
  EXPECT_EQ(text, "#BlockListBegin\n#BlockListEnd");
  list_.SetBlockNumber(3);
  EXPECT_EQ(list_.WriteBlockList(text), 0);
}

// Covers every block keyword used here, plus a linked block and a node count; writing what was
// read back must give the first text byte for byte, so a second pass loses nothing more.
TEST_F(BlockListTextTest, EveryKindRoundTrips) {
  Parm({"ANGLE_UNIT gradus;", "TIME_UNIT ns;"});
  Add("BLOCK 1;\nRECT_STAT 2.2; 0; 2; 0; 1; opt;\n");
  Add("BLOCK 2;\nCIRCLE_STAT ABSORBER; 1; 2.5; 0; 90;\n");
  Add("BLOCK 3;\nPOLYGON_STAT_S 1e-3*x;\nL 0;0;\nL 1.25;0;\nL 0;3.5;\nL -1;-2;\n");
  Add("BLOCK 4;\nPOLYGON_MOVE MAGNETIC; sin(2*t); 0.5; 1;\nL 0;0;\nL 1;0;\nL 0;1;\n");
  Add("BLOCK 5;\nINPUT_X METAL; 0; 5; 0; 10; [in.sig]; 0;\n");
  Add("BLOCK 6;\nINPUT_Y ; 1; 4; 0.5; 7; sin(6.28*f*t); 0; 0.25;\n");
  Add("BLOCK 7;\nFILE_N n.eps;\n");
  list_.SetLinkPosition(2, 0.003, 0.004, error_);
  // The node count goes on block 2, the second node.
  list_.GetNext()->SetNodeCount(123456);

  std::string text;
  ASSERT_EQ(list_.WriteBlockList(text), 1);
  CKorVXH_BlockList back;
  CKorLibError e;
  bool closed = false;
  ReadInto(back, text, e, closed);
  ASSERT_FALSE(e.IsError()) << e.GetText();
  ExpectSameBlocks(list_, back);
  std::string again;
  back.WriteBlockList(again);
  EXPECT_EQ(again, text);
}

TEST_F(BlockListTextTest, ReaderAcceptsCarriageReturnsAndAppendsAtTheEmptyEnd) {
  // The reader must drop the '\r' of each line, or "INPUT_X " and "METAL" would not match.
  // INPUT_X's five text lines are the keyword, the material, the signal, "0" and an empty W; the
  // polygon's last number, 2, is followed by two point lines.
  const std::string text =
      "#BlockListBegin\r\n"
      "INPUT_X \r\nMETAL\r\nsin(t)\r\n0\r\n\r\n"
      "0 0.005 0 0.002 1e-08 0 3 0 102 0\r\n"
      "POLYGON_STAT \r\n2\r\n\r\n\r\n\r\n"
      "0 0 0 0 0 0 4 0 0 2\r\n1 2\r\n3 4\r\n"
      "#BlockListEnd\r\n";
  CKorVXH_BlockList back;
  // back already holds block 9, so the two entries that are read become its second and third
  // nodes.
  back.AddBlockLine("BLOCK 9;\nRECT_STAT 1;0;1;0;1;\n", error_, &param_);
  CKorLibError e;
  bool closed = false;
  ReadInto(back, text, e, closed);
  ASSERT_FALSE(e.IsError()) << e.GetText();
  ASSERT_EQ(back.CountBlocks(), 3);
  const CKorVXH_BlockList* input = back.GetNext();
  EXPECT_EQ(input->GetKeyword(), "INPUT_X ");
  EXPECT_EQ(input->GetMaterial(), "METAL");
  EXPECT_EQ(input->GetInputSignal(), "sin(t)");
  EXPECT_EQ(input->GetInputW(), "");
  EXPECT_EQ(input->GetBlockType(), 102);
  EXPECT_EQ(input->GetXmax(), 0.005);  // second value
  EXPECT_EQ(input->GetY0(), 0.002);    // fourth value
  EXPECT_EQ(input->GetYmax(), 1e-08);  // fifth value
  const CKorVXH_BlockList* polygon = input->GetNext();
  ASSERT_EQ(polygon->GetPointCount(), 2);
  EXPECT_EQ(polygon->GetPointsX()[1], 3.0);
  EXPECT_EQ(polygon->GetPointsY()[1], 4.0);
}

TEST_F(BlockListTextTest, EntryNumberedZeroLeavesItsNodeEmpty) {
  // The first entry has block number 0 as its seventh value and one point line "5 6"; it is read
  // but leaves the empty node as it was, so the entry for block 2 fills that node: one block,
  // material "3", no points.
  const std::string text =
      "#BlockListBegin\n"
      "RECT_STAT \n2\n\n\n\n0 1 0 0 1 0 0 0 0 1\n5 6\n"
      "RECT_STAT \n3\n\n\n\n0 1 0 0 1 0 2 0 0 0\n"
      "#BlockListEnd";
  CKorVXH_BlockList back;
  CKorLibError e;
  bool closed = false;
  ReadInto(back, text, e, closed);
  ASSERT_FALSE(e.IsError()) << e.GetText();
  ASSERT_EQ(back.CountBlocks(), 1);
  EXPECT_EQ(back.GetMaterial(), "3");
  EXPECT_EQ(back.GetPointCount(), 0);
}

// A null stream gets its own message rather than the general read error.
TEST_F(BlockListTextTest, NullStream) {
  std::FILE* stream = nullptr;
  list_.ReadBlockList(stream, error_);
  EXPECT_EQ(ErrorText(), "FILE pointer is NULL when read block_list");
}

// Every cut of a valid text before its end line, and texts with junk or
// lying counts, give the reader's error, close the stream and leave a list
// that ends with an empty node.
TEST_F(BlockListTextTest, CorruptedTextsAreErrors) {
  Add("BLOCK 1;\nPOLYGON_STAT 2;\nL 0;0;\nL 1;0;\nL 0;1;\n");
  Add("BLOCK 2;\nINPUT_X ; 0; 5; 0; 10; sin(t); 0;\n");
  std::string valid;
  list_.WriteBlockList(valid);
  const std::string body = AfterBeginLine(valid);

  std::vector<std::string> corrupted;
  // Every prefix of the valid body, the empty one included, lacks the end line.
  for (size_t cut = 0; cut < body.size(); ++cut) {
    corrupted.push_back(body.substr(0, cut));
  }
  // A valid RECT_STAT header; what follows it lies: point counts far above the lines present,
  // negative or beyond int, a block number beyond int, a missing tenth number, letters or nothing
  // where numbers belong, a point that is not numeric, and one point line too few.
  const std::string head = "RECT_STAT \nMETAL\n\n\n\n";
  corrupted.push_back(head + "0 0 0 0 0 0 1 0 101 1000000000\n1 2\n3 4\n#BlockListEnd");
  corrupted.push_back(head + "0 0 0 0 0 0 1 0 101 2147483647\n1 2\n#BlockListEnd");
  corrupted.push_back(head + "0 0 0 0 0 0 1 0 101 -1\n#BlockListEnd");
  corrupted.push_back(head + "0 0 0 0 0 0 1 0 101 99999999999\n#BlockListEnd");
  corrupted.push_back(head + "0 0 0 0 0 0 99999999999 0 101 0\n#BlockListEnd");
  corrupted.push_back(head + "0 0 0 0 0 0 1 0 101\n#BlockListEnd");
  corrupted.push_back(head + "abc\n#BlockListEnd");
  corrupted.push_back(head + "\n#BlockListEnd");
  corrupted.push_back(head + "0 0 0 0 0 0 1 0 101 2\n1 2\nx y\n#BlockListEnd");
  corrupted.push_back(head + "0 0 0 0 0 0 1 0 101 2\n1 2\n#BlockListEnd");
  corrupted.push_back("junk\n");
  // 3 << 20 gives 3145728 'x' characters with no newline.
  corrupted.push_back(std::string(3 << 20, 'x'));  // one endless line

  for (const std::string& text : corrupted) {
    CKorVXH_BlockList back;
    // Each run starts from a list that holds block 9, so the checks at the end show that the
    // reader keeps what was already there.
    back.AddBlockLine("BLOCK 9;\nRECT_STAT 1;0;1;0;1;\n", error_, &param_);
    std::FILE* stream = StreamOf(text);
    ASSERT_NE(stream, nullptr);
    CKorLibError e;
    back.ReadBlockList(stream, e);
    EXPECT_EQ(e.GetText(), "bad topology file (can't read block list)") << text.substr(0, 80);
    // The reader must have closed the stream and nulled this pointer; if it has not, the test
    // closes the stream itself.
    EXPECT_EQ(stream, nullptr) << text.substr(0, 80);
    if (stream) std::fclose(stream);
    // Blocks read before the fault stay; the list ends with an empty node.
    const CKorVXH_BlockList* node = &back;
    while (node->GetBlockNumber() != 0) {
      ASSERT_NE(node->GetNext(), nullptr);
      node = node->GetNext();
    }
    EXPECT_EQ(node->GetPointCount(), 0);
    // The unlinked block 9 is still the first node, stored as -9.
    EXPECT_EQ(back.GetBlockNumber(), -9);
  }
}
