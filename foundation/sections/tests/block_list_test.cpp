/*
 * Tests of CKorVXH_BlockList, a singly linked chain of block nodes whose last node is an empty one
 * with block number 0. Blocks are added from "BLOCK n;" text through AddBlockLine, and the tests
 * expect them to be held under the negated number until SetLinkPosition links them, after which
 * the number is positive. FindBlock and the #TOPOLOGY and #LINK_LIST checks all see that sign. The
 * tests also cover summing node counts, making FILE names absolute, deep copies and appends, and a
 * chain long enough that one nested call per node would overflow the stack.
 */
#include "foundation/sections/block_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/task/tests/step_records_fixture.h"

using namespace kor;

class BlockListTest : public StepRecordsTest {
 protected:
  // Adds an unlinked RECT_STAT block n; both helpers stop the test at once if the parse sets the
  // shared error_.
  void AddRect(CKorVXH_BlockList& list, int n) {
    list.AddBlockLine("BLOCK " + std::to_string(n) + ";\nRECT_STAT 2; 0; 1; 0; 1;\n", error_,
                      &param_);
    ASSERT_FALSE(error_.IsError()) << ErrorText();
  }
  void AddFile(CKorVXH_BlockList& list, int n, const std::string& name) {
    list.AddBlockLine("BLOCK " + std::to_string(n) + ";\nFILE " + name + ";\n", error_, &param_);
    ASSERT_FALSE(error_.IsError()) << ErrorText();
  }
  CKorVXH_BlockList list_;
};

// A default list is not free of nodes: it is the single empty end node, of type 101, and counts as
// no block.
TEST_F(BlockListTest, EmptyListHasOneEmptyNode) {
  EXPECT_EQ(list_.GetBlockNumber(), 0);
  EXPECT_EQ(list_.GetBlockType(), 101);
  EXPECT_EQ(list_.GetNext(), nullptr);
  EXPECT_EQ(list_.CountBlocks(), 0);
  EXPECT_EQ(list_.TotalNodeCount(), 0);
}

TEST_F(BlockListTest, CountFindAndTotal) {
  AddRect(list_, 3);
  AddRect(list_, 1);
  AddRect(list_, 2);
  EXPECT_EQ(list_.CountBlocks(), 3);
  EXPECT_EQ(list_.GetNext()->CountBlocks(), 2);
  // Block 1 was added second and, being unlinked, is stored as -1, so a search for -1 finds the
  // second node and a search for 1 finds nothing.
  ASSERT_NE(list_.FindBlock(-1), nullptr);
  EXPECT_EQ(list_.FindBlock(-1), list_.GetNext());
  EXPECT_EQ(list_.FindBlock(1), nullptr);
  // Memory use sums over the nodes, beyond 32 bits.
  int32_t uses[] = {2000000000, 2000000000, 5};
  CKorVXH_BlockList* node = &list_;
  // Sets the counts of the three block nodes; 2000000000 + 2000000000 + 5 = 4000000005 exceeds
  // INT32_MAX, so the total has to be summed in 64 bits.
  for (int32_t use : uses) {
    node->SetNodeCount(use);
    node = node->GetNext();
  }
  EXPECT_EQ(list_.TotalNodeCount(), 4000000005LL);
  // Clear drops every block and leaves the head as an empty end node with its node count reset.
  list_.Clear();
  EXPECT_EQ(list_.CountBlocks(), 0);
  EXPECT_EQ(list_.GetNext(), nullptr);
  EXPECT_EQ(list_.GetNodeCount(), 0);
}

TEST_F(BlockListTest, DuplicatedBlockNamesTheFirstOfThePair) {
  // 3 and 9 each appear twice, and the second 3 comes before the second 9, yet the expected
  // message names 9, whose first copy stands earlier in the list.
  for (int n : {1, 2, 9, 3, 4, 5, 6, 7, 8, 3, 10, 11, 12, 13, 14, 9, 15, 16, 17, 18})
    AddRect(list_, n);
  ASSERT_EQ(list_.CountBlocks(), 20);
  CKorLibError duplicated;
  list_.CheckDuplicateBlocks(duplicated);
  EXPECT_EQ(duplicated.GetText(), "Dublicated BLOCK  9 in #TOPOLOGY section");

  CKorVXH_BlockList distinct;
  for (int n = 1; n <= 20; ++n) AddRect(distinct, n);
  CKorLibError e;
  distinct.CheckDuplicateBlocks(e);
  EXPECT_FALSE(e.IsError());
}

TEST_F(BlockListTest, LinkingChecks) {
  AddRect(list_, 1);
  AddRect(list_, 2);
  // Linking block 1 turns the head's stored number from -1 to 1 and sets its link point.
  list_.SetLinkPosition(1, 0.5, 0.25, error_);
  ASSERT_FALSE(error_.IsError());
  EXPECT_EQ(list_.GetBlockNumber(), 1);
  EXPECT_EQ(list_.GetX0(), 0.5);
  EXPECT_EQ(list_.GetY0(), 0.25);

  // The cases are linking the same block twice, linking a block that was never added, and numbers
  // below 1, each with its own message text.
  const struct {
    int n;
    const char* message;
  } cases[] = {{1, "dublicated BLOCK  1 i in #LINK_LIST section"},
               {7, "BLOCK  7 is absent in #TOPOLOGY section"},
               {0, "BLOCK  0 i in #LINK_LIST section must >= 1"},
               {-2, "BLOCK  -2 i in #LINK_LIST section must >= 1"}};
  for (const auto& c : cases) {
    CKorLibError e;
    list_.SetLinkPosition(c.n, 0, 0, e);
    EXPECT_EQ(e.GetText(), c.message);
  }
  CKorLibError e;
  // CheckAllLinked reports the first block still unlinked, here block 2.
  list_.CheckAllLinked(e);
  EXPECT_EQ(e.GetText(), "BLOCK  2 is absent in #LINK_LIST section");
  list_.SetLinkPosition(2, 0, 0, error_);
  CKorLibError all;
  list_.CheckAllLinked(all);
  EXPECT_FALSE(all.IsError());
}

TEST_F(BlockListTest, FileNamesBecomeAbsoluteWithDefaultExtension) {
  // The cases show the rules: a relative name is joined to the base with '/', backslashes become
  // '/', an absolute name stays as it is, and ".eps" is added only when the last path part has no
  // dot, so "dir.v1/e" still gets it.
  const struct {
    const char* written;
    const char* absolute;
  } cases[] = {
      {"a", "/task/dir/a.eps"},
      {"b.dat", "/task/dir/b.dat"},
      {"/abs/c", "/abs/c.eps"},
      {"sub\\d", "/task/dir/sub/d.eps"},
      {"dir.v1/e", "/task/dir/dir.v1/e.eps"},
      {"\\\\server\\f.eps", "//server/f.eps"},
  };
  // Blocks 1 to 6 are FILE blocks and block 7 is a RECT_STAT, whose material text must stay
  // untouched.
  int n = 1;
  for (const auto& c : cases) AddFile(list_, n++, c.written);
  AddRect(list_, n);
  list_.MakeFilePathsAbsolute("/task/dir");
  const CKorVXH_BlockList* node = &list_;
  for (const auto& c : cases) {
    EXPECT_EQ(node->GetMaterial(), c.absolute) << c.written;
    node = node->GetNext();
  }
  EXPECT_EQ(node->GetMaterial(), "2");  // not a FILE block

  // An empty base leaves the name relative but still adds the extension, and a base ending in '/'
  // adds no second slash.
  CKorVXH_BlockList relative;
  AddFile(relative, 1, "a");
  relative.MakeFilePathsAbsolute("");
  EXPECT_EQ(relative.GetMaterial(), "a.eps");
  CKorVXH_BlockList slashEnded;
  AddFile(slashEnded, 1, "a");
  slashEnded.MakeFilePathsAbsolute("/");
  EXPECT_EQ(slashEnded.GetMaterial(), "/a.eps");
}

TEST_F(BlockListTest, CopyFromCopiesEveryFieldAndEndsWithAnEmptyNode) {
  list_.AddBlockLine("BLOCK 4;\nPOLYGON_MOVE 2; sin(t); 1; 0.5;\nL 0;0;\nL 1;0;\nL 0;1;\n", error_,
                     &param_);
  list_.AddBlockLine("BLOCK 5;\nRECT_STAT 2; 0; 1; 0; 1; a; b;\n", error_, &param_);
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  list_.SetNodeCount(77);
  list_.SetLinkPosition(4, 0.1, 0.2, error_);

  CKorVXH_BlockList copy;
  // CopyFrom must discard this block 9 rather than append after it.
  AddRect(copy, 9);  // replaced by CopyFrom
  copy.CopyFrom(list_);
  ASSERT_EQ(copy.CountBlocks(), 2);
  const CKorVXH_BlockList* a = &copy;
  EXPECT_EQ(a->GetBlockNumber(), 4);
  EXPECT_EQ(a->GetKeyword(), "POLYGON_MOVE ");
  EXPECT_EQ(a->GetInputSignal(), "sin(t)");
  EXPECT_EQ(a->GetInputW(), "0.5");
  EXPECT_EQ(a->GetNodeCount(), 77);
  EXPECT_EQ(a->GetX0(), 0.1);
  ASSERT_EQ(a->GetPointCount(), 3);
  // Separate point arrays holding equal values show that the copy is deep.
  EXPECT_NE(a->GetPointsX(), list_.GetPointsX());  // own arrays
  EXPECT_EQ(a->GetPointsX()[1], list_.GetPointsX()[1]);
  const CKorVXH_BlockList* b = a->GetNext();
  // Block 5 was never linked, so its copy keeps the negated number.
  EXPECT_EQ(b->GetBlockNumber(), -5);
  EXPECT_EQ(b->GetParamText2(), "b");
  ASSERT_NE(b->GetNext(), nullptr);
  EXPECT_EQ(b->GetNext()->GetBlockNumber(), 0);
  EXPECT_EQ(b->GetNext()->GetNext(), nullptr);

  // Copying an empty list leaves only the end node, and copying a list onto itself must leave it
  // unchanged.
  CKorVXH_BlockList empty;
  copy.CopyFrom(empty);
  EXPECT_EQ(copy.CountBlocks(), 0);
  EXPECT_EQ(copy.GetNext(), nullptr);
  copy.CopyFrom(copy);
  EXPECT_EQ(copy.CountBlocks(), 0);
}

TEST_F(BlockListTest, CopyNodesAppendsAtTheEmptyEnd) {
  AddRect(list_, 1);
  CKorVXH_BlockList more;
  AddRect(more, 2);
  AddRect(more, 3);
  // The copies go after list_'s block 1, in place of its empty end node, so block 3 lands third
  // and, being unlinked, reads -3.
  list_.CopyNodes(more);
  EXPECT_EQ(list_.CountBlocks(), 3);
  EXPECT_EQ(list_.GetNext()->GetNext()->GetBlockNumber(), -3);
}

// A list of 100000 blocks is destroyed, cleared and copied without one
// nested call per node (the stack of a recursive destructor would overflow
// here, most surely under the address sanitizer).
TEST_F(BlockListTest, HundredThousandBlocksWithoutRecursion) {
  constexpr int kBlocks = 100000;
  std::string text;
  for (int n = 1; n <= kBlocks; ++n) {
    // Each entry is five text lines (keyword, material and three empty ones) and then ten numbers:
    // the seventh is the block number, the ninth the type and the last the count of point lines
    // that follow.
    text += "RECT_STAT \nMETAL\n\n\n\n0 0.001 0 0 0.001 0 " + std::to_string(n) + " 0 101 0\n";
  }
  text += "#BlockListEnd";
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  std::fwrite(text.data(), 1, text.size(), stream);
  std::rewind(stream);
  // Held by a unique_ptr so that reset at the end destroys the 100000-node chain at a known point
  // inside the test.
  auto list = std::make_unique<CKorVXH_BlockList>();
  list->ReadBlockList(stream, error_);
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  std::fclose(stream);
  ASSERT_EQ(list->CountBlocks(), kBlocks);

  CKorVXH_BlockList copy;
  copy.CopyFrom(*list);
  EXPECT_EQ(copy.CountBlocks(), kBlocks);
  CKorLibError e;
  // 100000 distinct numbers also run the duplicate check over a long list without reporting
  // anything.
  copy.CheckDuplicateBlocks(e);
  EXPECT_FALSE(e.IsError());
  copy.Clear();
  EXPECT_EQ(copy.CountBlocks(), 0);
  list.reset();
}
