// Medium texts and the parallel fill: classification, settings, the fill
// against the node-list path bit for bit, thread counts, cancel and errors.

#include <dirent.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "solver/core/blocks/eps_expression.h"
#include "solver/core/blocks/tests/block_test_fixture.h"

using namespace kor;
using namespace kor::core;

namespace {

TEST(EpsExpression, Classification) {
  const struct {
    const char* text;
    int kind;
  } cases[] = {{"2.25", kEpsConstant},
               {"2+x", kEpsPositional},
               {"exp(1)", kEpsConstant},
               {"a=2;a", kEpsAssignments},
               {"sqrt(2)*asin(0.5)", kEpsConstant},
               {"sqrt(r)", kEpsPositional},
               {"return(3)", kEpsConstant},
               {"1+f", kEpsPositional},
               {"cosh(y)", kEpsPositional}};
  for (const auto& c : cases) EXPECT_EQ(ClassifyEpsExpression(c.text), c.kind) << c.text;
}

// With a nonzero request the count is that request, capped at 64. With 0 it is seven eighths of
// the cores, rounded down, capped at 64 and never below 1. For example, 16 cores give 14 and 2
// cores give 1.
TEST(EpsExpression, ThreadCountAndInlineThreshold) {
  EXPECT_EQ(EpsThreadCountFor(64, 8), 64);
  EXPECT_EQ(EpsThreadCountFor(200, 8), 64);
  EXPECT_EQ(EpsThreadCountFor(3, 8), 3);
  EXPECT_EQ(EpsThreadCountFor(0, 8), 7);
  EXPECT_EQ(EpsThreadCountFor(0, 16), 14);
  EXPECT_EQ(EpsThreadCountFor(0, 64), 56);
  EXPECT_EQ(EpsThreadCountFor(0, 128), 64);
  EXPECT_EQ(EpsThreadCountFor(0, 1), 1);
  EXPECT_EQ(EpsThreadCountFor(0, 2), 1);
  // 30 * 30 = 900 nodes is under the threshold of 1000, so the fill runs inline; 1024 nodes is
  // not, so it runs on the threads. With a single thread it runs inline even above the threshold.
  EXPECT_TRUE(EpsFillRunsInline(30 * 30, 1000, 4));
  EXPECT_FALSE(EpsFillRunsInline(32 * 32, 1000, 4));
  EXPECT_TRUE(EpsFillRunsInline(32 * 32, 1000, 1));
}

// Counts the entries of /proc/self/task other than "." and "..", which are the process's threads
// on Linux. If the directory cannot be opened, the count is 0.
int ThreadsOfProcess() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* e = readdir(dir)) count += e->d_name[0] != '.';
    closedir(dir);
  }
  return count;
}

class EpsFillTest : public BlockTest {
 protected:
  // A grid of 121 x 91 nodes, so node = column + 121 * row in the tests below.
  EpsFillTest() { UseGrid("X_MAX 119;", "Y_MAX 89;"); }

  // Overlapping blocks of every shape and expression kind.
  void AddBlocks() {
    Add(1, "RECT_STAT 2.5; 3; 100; 2; 70;\n", 0.5, 0.25);
    Add(2, "CIRCLE_STAT 1+x*0.37+sin(y)*r; 3; 40; 0; 1;\n", 60, 45);
    list_.FindBlock(2)->SetYmax(5.5);
    Add(3, "POLYGON_STAT_N 2+cos(f)*x;\nL 0;0;\nL 80;5;\nL 20;20;\nL 60;60;\nL -5;70;\n", 20.3,
        4.1);
    Add(4, "RECT_STAT a=x*y+1; -3.2; 30; -2; 40;\n", 0, 0);
    Add(5, "RECT_STAT_S 7; 10.5; 50.5; 10; 11;\n", 0, 0);
    // A control form, which workers hand to the evaluator at each node.
    Add(6, "RECT_STAT return(1.5+x*0.01); 60; 110; 50; 80;\n", 0, 0);
  }

  // Builds the blocks into a fresh medium; returns its five columns.
  std::vector<double> Build() {
    // Allocating again zeroes the sums, so each Build starts from an empty medium and the three
    // runs can be compared directly.
    EXPECT_TRUE(medium_.Allocate(param_.GetNX(), param_.GetNY()));
    for (int n = 1; n <= 6; ++n) {
      BuildBlock(list_.FindBlock(n));
      EXPECT_FALSE(error_.IsError()) << error_.GetText();
    }
    std::vector<double> all;
    for (int s = 0; s < 5; ++s) {
      all.insert(all.end(), medium_.SumColumn(s), medium_.SumColumn(s) + medium_.NodeCount());
    }
    return all;
  }
};

// memcmp compares bit patterns, so 0.0 against -0.0 or a change in the last bit counts as a
// difference, which == would miss.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST_F(EpsFillTest, ThreadedFillEqualsTheNodeListPathBitForBit) {
  AddBlocks();
  std::vector<double> listPath, oneThread, threads;
  // fast = false takes the node-list path, which is the reference. threads = 1 uses the fill on
  // one thread. smallThreshold = 0 forces even small blocks onto the five workers.
  epsFill_ = {.fast = false};
  listPath = Build();
  epsFill_ = {.threads = 1};
  oneThread = Build();
  epsFill_ = {.threads = 5, .smallThreshold = 0};
  threads = Build();
  int nonZero = 0;
  for (double v : listPath) nonZero += v != 0.0;
  // This check ensures the comparison covers real fills and not mostly zeros.
  EXPECT_GT(nonZero, 5000);
  EXPECT_TRUE(SameBits(listPath, oneThread));
  EXPECT_TRUE(SameBits(listPath, threads));
}

// The parallel fill writes into the medium directly. The record therefore keeps no node list:
// nodeCount is 0 and the stored size is the bare record.
TEST_F(EpsFillTest, ParallelBlockShowsItsCountAndRecordsTheRecordAlone) {
  epsFill_ = {.threads = 2, .smallThreshold = 0};
  CKorVXH_BlockList* e = Add(1, "RECT_STAT 2+x; 0; 3; 0; 2;\n", 1, 1);
  const CKorVXHNodeDiel& block = BuildBlock(e);
  ASSERT_FALSE(error_.IsError()) << error_.GetText();
  EXPECT_EQ(e->GetNodeCount(), kBlockRecordBytes);
  EXPECT_EQ(block.nodeCount, 0);
  EXPECT_EQ(messages_.pane0.back(), "Set block 1; points:12; Type or eps = {2+x}");
  // Corner (1,1): (2 + 0) * 0.25; inner node (2,2) at x = 1: 3 * 0.5 (top row).
  EXPECT_EQ(medium_.SumColumn(0)[1 + 121 * 1], 0.5);
  EXPECT_EQ(medium_.SumColumn(0)[2 + 121 * 3], 1.5);
  // The evaluator ends with the last node's variables (x = 3, y = 2).
  EXPECT_EQ(GetVariable("x"), 3.0);
  EXPECT_EQ(GetVariable("y"), 2.0);
}

TEST_F(EpsFillTest, NodeListBlocksKeepOrDropTheirLists) {
  epsFill_.fast = false;
  // 0..3 by 0..2 gives 4 x 3 = 12 nodes. Each kept node adds 88 bytes to the stored size.
  CKorVXH_BlockList* e1 = Add(1, "RECT_MOVE 2; 0; 3; 0; 2; s; p; w;\n", 1, 1);
  const CKorVXHNodeDiel& move = BuildBlock(e1);
  ASSERT_FALSE(error_.IsError()) << error_.GetText();
  EXPECT_EQ(move.nodeCount, 12);
  EXPECT_EQ(e1->GetNodeCount(), kBlockRecordBytes + 12 * 88);
  EXPECT_EQ(move.nodes[0].code, 0);
  // A box of 2 x 2 = 4 nodes whose stored size counts the nodes while the record returns none. Its
  // values land in slot 3, not slot 0.
  CKorVXH_BlockList* e2 = Add(2, "RECT_STAT_S 4; 0; 1; 0; 1;\n", 1, 1);
  const CKorVXHNodeDiel& stat = BuildBlock(e2);
  ASSERT_FALSE(error_.IsError()) << error_.GetText();
  EXPECT_EQ(stat.nodeCount, 0);
  EXPECT_EQ(e2->GetNodeCount(), kBlockRecordBytes + 4 * 88);
  EXPECT_EQ(medium_.SumColumn(3)[1 + 121], 1.0);      // 4 * 0.25
  EXPECT_EQ(medium_.SumColumn(0)[1 + 121], 1.0 / 2);  // 2 * 0.25 of the RECT_MOVE
}

TEST_F(EpsFillTest, CancelBeforeAndDuringTheFillJoinsEveryThread) {
#ifdef __SANITIZE_THREAD__
  // The sanitizer's runtime starts a background thread of its own once the
  // first thread has been made, so the process's thread count says nothing.
  GTEST_SKIP() << "thread count of the process is not ours under ThreadSanitizer";
#endif
  epsFill_ = {.threads = 3, .smallThreshold = 0};
  const int before = ThreadsOfProcess();
  CKorVXH_BlockList* e = Add(1, "RECT_STAT 1+sqrt(x*x+y*y)*sin(x)*cos(y); 0; 119; 0; 89;\n", 0, 0);
  // With running_ already 0, the build must stop before filling and leave no worker threads
  // behind.
  running_ = 0;
  BuildBlock(e);
  EXPECT_EQ(error_.GetText(), "User cancel calculated eps array thread in Block 1");
  EXPECT_EQ(ThreadsOfProcess(), before);

  // UseGrid reallocates the medium at 2000 x 2000 nodes, so the fill is still running when the
  // stopper clears running_ after 30 ms.
  UseGrid("X_MAX 1999;", "Y_MAX 1999;");
  running_ = 1;
  std::thread stopper([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    running_ = 0;
  });
  CKorVXH_BlockList* e2 =
      Add(2, "RECT_STAT 1+sqrt(x*x+y*y)*sin(x)*cos(y)*exp(0.001*x); 0; 1999; 0; 1999;\n", 0, 0);
  BuildBlock(e2);
  stopper.join();
  EXPECT_EQ(error_.GetText(), "User cancel calculated eps array thread in Block 2");
  EXPECT_EQ(ThreadsOfProcess(), before);
}

TEST_F(EpsFillTest, FailingTextOnWorkersNamesTheFirstFailingNode) {
  epsFill_ = {.threads = 4, .smallThreshold = 0};
  // sqrt(x-3) fails at every node with x < 3, on several workers. The expected text names x = 0, y
  // = 0, the first node in order, whichever worker fails first.
  BuildBlock(Add(1, "RECT_STAT 1 + sqrt(x-3); 0; 50; 0; 50;\n", 0, 0));
  EXPECT_EQ(error_.GetText(), "In{1+sqrt(x-3)}argument SQRT < 0 (bad); r=0;f=0; x=0; y=0");
}

TEST_F(EpsFillTest, UnknownTypeOrLinkIsRefused) {
  // A METAL link is refused for RECT_MOVE, and the error repeats the type and the link.
  BuildBlock(Add(1, "RECT_MOVE METAL; 0; 1; 0; 1;\n", 1, 1));
  EXPECT_EQ(error_.GetText(),
            "Unknow type block 1 or for Block type RECT_MOVE  the non-authorized link METAL");
}

// For an absorber, later copies of a node are dropped and the order of first occurrences is kept:
// 7, 3, 9 with weights 0, 1, 3. A dielectric keeps its duplicate 7.
TEST_F(EpsFillTest, DuplicatesGoExceptInDielectricBlocks) {
  CKorVXHNodeDiel block;
  block.typeCode = kBlockAbsorber;
  ASSERT_TRUE(block.AllocateNodes(5));
  const int64_t nodes[] = {7, 3, 7, 9, 3};
  for (int i = 0; i < 5; ++i) {
    block.nodes[i].node = nodes[i];
    block.nodes[i].weight = i;
  }
  block.DeleteDuplicatedNodes();
  ASSERT_EQ(block.nodeCount, 3);
  EXPECT_EQ(block.nodes[0].weight, 0);  // the first occurrence stays
  EXPECT_EQ(block.nodes[1].weight, 1);
  EXPECT_EQ(block.nodes[2].weight, 3);
  block.typeCode = kBlockDielectric;
  block.nodes[2].node = 7;
  block.DeleteDuplicatedNodes();
  EXPECT_EQ(block.nodeCount, 3);
}

// The bracketed name writes the box's values to a file in folder_, and the material keeps only
// "1.5". FILE_N, linked at the same point, reads the file back into slot 1.
TEST_F(EpsFillTest, BracketedFileRoundTripsIntoAFileBlock) {
  const std::string name = "round_trip_block";
  const CKorVXHNodeDiel& writer =
      BuildBlock(Add(1, "RECT_STAT [" + name + "]1.5; 0; 2; 0; 1;\n", 3, 4));
  ASSERT_FALSE(error_.IsError()) << error_.GetText();
  EXPECT_EQ(writer.material, "1.5");
  BuildBlock(Add(2, "FILE_N " + name + ";\n", 3, 4));
  ASSERT_FALSE(error_.IsError()) << error_.GetText();
  // Slot 0 holds the box (1.5 * edge weights), slot 1 the file's values,
  // which are the same products.
  for (int64_t n = 0; n < medium_.NodeCount(); ++n) {
    ASSERT_EQ(medium_.SumColumn(1)[n], medium_.SumColumn(0)[n]) << n;
  }
  // Node (3, 4) is the box's corner at the link, with edge weight 0.25.
  EXPECT_EQ(medium_.SumColumn(1)[3 + 121 * 4], 1.5 * 0.25);
}

}  // namespace
