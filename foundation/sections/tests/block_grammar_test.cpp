/*
 * Tests the block-record grammar through CKorVXH_BlockList::AddBlockLine, with the step-records
 * fixture supplying the "#PARM" record and the caller's error. Each text is a "BLOCK n;" line
 * followed by one shape, input or file record. The tests check the coordinates converted by the
 * current units, the type code taken from the material word, where the optional texts land, the
 * typed form of every keyword, the exact error messages and the shape of the list after a failure.
 * UsesTimeOrFrequency is tested on its own against expression texts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/sections/block_list.h"
#include "foundation/sections/uses_time_or_frequency.h"
#include "foundation/task/tests/step_records_fixture.h"

using namespace kor;

using ::testing::StartsWith;

// The fixture holds one list shared by the tests that use Add; the error cases build their own
// lists.
class BlockGrammarTest : public StepRecordsTest {
 protected:
  // Adds "BLOCK n;" and the lines, each ended by a line feed; returns the
  // node that took the block.
  const CKorVXH_BlockList* Add(int n, const std::string& lines) {
    // Counting the blocks first lets Add walk that many successors to the node that took the new
    // block. The new block fills the list's empty end node, and a new empty node is appended after
    // it.
    const int before = list_.CountBlocks();
    list_.AddBlockLine("BLOCK " + std::to_string(n) + ";\n" + lines, error_, &param_);
    const CKorVXH_BlockList* node = &list_;
    // The null check stops the walk if the chain ends early.
    for (int i = 0; i < before && node; ++i) node = node->GetNext();
    return node;
  }

  CKorVXH_BlockList list_;
};

TEST_F(BlockGrammarTest, RectangleRecord) {
  const CKorVXH_BlockList* b = Add(1, "RECT_STAT METAL; 0; 2;\n 0; 1;\n");
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  // The stored block number is negated, so BLOCK 1 reads back as -1, and the empty end node after
  // it has number 0.
  EXPECT_EQ(b->GetBlockNumber(), -1);
  EXPECT_EQ(b->GetKeyword(), "RECT_STAT ");
  EXPECT_EQ(b->GetMaterial(), "METAL");
  EXPECT_EQ(b->GetBlockType(), 101);
  EXPECT_EQ(b->GetXmin(), 0.0);
  // Coordinates in the default length unit come back in metres: 2 gives 0.002 and 1 gives 0.001.
  EXPECT_DOUBLE_EQ(b->GetXmax(), 0.002);
  EXPECT_EQ(b->GetYmin(), 0.0);
  EXPECT_DOUBLE_EQ(b->GetYmax(), 0.001);
  EXPECT_EQ(b->GetPointCount(), 0);
  // A rectangle has no points, and its point array is null.
  EXPECT_EQ(b->GetPointsX(), nullptr);
  ASSERT_NE(b->GetNext(), nullptr);
  EXPECT_EQ(b->GetNext()->GetBlockNumber(), 0);
  EXPECT_EQ(b->GetNext()->GetBlockType(), 101);
  EXPECT_EQ(b->GetNext()->GetNext(), nullptr);
}

TEST_F(BlockGrammarTest, TypeFollowsMaterialExactly) {
  struct {
    const char* material;
    int type;
  } cases[] = {{"METAL", 101},      {"ABSORBER", 100}, {"MAGNETIC", 107}, {"2.2", 0},
               {"[eps.dat]x+1", 0}, {"METALL", 0},     {"metal", 0}};
  int n = 1;
  for (const auto& c : cases) {
    const CKorVXH_BlockList* b =
        Add(n++, std::string("RECT_STAT ") + c.material + "; 0; 1; 0; 1;\n");
    ASSERT_FALSE(error_.IsError()) << ErrorText();
    EXPECT_EQ(b->GetBlockType(), c.type) << c.material;
    EXPECT_EQ(b->GetMaterial(), c.material);
  }
}

TEST_F(BlockGrammarTest, OptionalTextsGoToTheirSlots) {
  const CKorVXH_BlockList* r = Add(1, "RECT_STAT 2; 0; 1; 0; 1; a; b; c; d; e; f; g;\n");
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  // RECT_STAT puts the six texts after its four coordinates into slots 1 to 6. The seventh text,
  // "g", is not stored, and slots 7 to 9 stay empty.
  const std::vector<std::string> rect = {"a", "b", "c", "d", "e", "f", "", "", ""};
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(r->GetParamText(i), rect[i - 1]) << i;

  const CKorVXH_BlockList* c = Add(2, "CIRCLE_STAT 2; 0; 1; 0; 1; a; b; c; d; e; f; g; h; i;\n");
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  // CIRCLE_STAT fills slots 1 to 8 from a .. h. The ninth text, "i", does not reach slot 9.
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(c->GetParamText(i), std::string(1, char('a' + i - 1)));
  EXPECT_EQ(c->GetParamText9(), "");

  const CKorVXH_BlockList* m =
      Add(3, "RECT_MOVE 2; 0; 1; 0; 1; a; b; c; d; sin(t); 0.5; 1; i; e; f; x;\n");
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  EXPECT_EQ(m->GetKeyword(), "RECT_MOVE ");
  EXPECT_EQ(m->GetInputSignal(), "sin(t)");
  EXPECT_EQ(m->GetInputPhase(), "0.5");
  EXPECT_EQ(m->GetInputW(), "1");
  // RECT_MOVE: after a .. d come the signal, phase and W. Then "i" goes to slot 9 and "e", "f" go
  // to slots 5 and 6, while the last text "x" is not stored.
  const std::vector<std::string> moving = {"a", "b", "c", "d", "e", "f", "", "", "i"};
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(m->GetParamText(i), moving[i - 1]) << i;

  const CKorVXH_BlockList* cm =
      Add(4, "CIRCLE_MOVE METAL; 0; 1; 0; 1; a; b; c; d; s; p; w; i; e; f; g; h;\n");
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  EXPECT_EQ(cm->GetKeyword(), "CIRCLE_MOVE ");
  EXPECT_EQ(cm->GetBlockType(), 101);
  EXPECT_EQ(cm->GetInputSignal(), "s");
  // CIRCLE_MOVE: s, p and w follow a .. d, "i" goes to slot 9, and e .. h fill slots 5 to 8. The
  // block type still comes from the material METAL.
  for (int i : {1, 2, 3, 4, 5, 6, 7, 8}) {
    EXPECT_EQ(cm->GetParamText(i), std::string(1, char('a' + i - 1))) << i;
  }
  EXPECT_EQ(cm->GetParamText9(), "i");
}

TEST_F(BlockGrammarTest, CircleAnglesUseTheAngleUnit) {
  // With degrees in force, radii remain lengths (1 gives 0.001 m), while the angles 0 and 360 are
  // stored in radians, 360 times pi / 180.
  Parm({"ANGLE_UNIT gradus;"});
  const CKorVXH_BlockList* b = Add(1, "CIRCLE_STAT ABSORBER; 1; 2; 0; 360;\n");
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  EXPECT_EQ(b->GetBlockType(), 100);
  EXPECT_DOUBLE_EQ(b->GetXmin(), 0.001);
  EXPECT_DOUBLE_EQ(b->GetXmax(), 0.002);
  EXPECT_EQ(b->GetYmin(), 0.0);
  EXPECT_DOUBLE_EQ(b->GetYmax(), 360 * 0.01745329251993889);
}

TEST_F(BlockGrammarTest, FullCircleInRadiansIsAccepted) {
  // 2 pi is exactly the upper limit and passes. The ErrorMessages case with 7 shows the check
  // FImax > 2*PI refusing a larger angle.
  Add(1, "CIRCLE_STAT 2; 0; 1; 0; 6.283185307179586;\n");
  EXPECT_FALSE(error_.IsError()) << ErrorText();
}

TEST_F(BlockGrammarTest, PolygonRecords) {
  // Each "L x; y;" line adds one point, and "1+2" is evaluated to 0.003 m. A polygon leaves Xmin
  // and Ymax at 0 and keeps its shape in the point arrays.
  const CKorVXH_BlockList* p = Add(1, "POLYGON_STAT MAGNETIC ;\nL 0; 0;\nL 2; 0;\nL 0; 1+2;\n");
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  EXPECT_EQ(p->GetKeyword(), "POLYGON_STAT ");
  EXPECT_EQ(p->GetBlockType(), 107);
  ASSERT_EQ(p->GetPointCount(), 3);
  const double xs[] = {0, 0.002, 0};
  const double ys[] = {0, 0, 0.003};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(p->GetPointsX()[i], xs[i]);
    EXPECT_DOUBLE_EQ(p->GetPointsY()[i], ys[i]);
  }
  EXPECT_EQ(p->GetXmin(), 0.0);
  EXPECT_EQ(p->GetYmax(), 0.0);

  const CKorVXH_BlockList* m =
      Add(2, "POLYGON_MOVE 3; sin(2*t) ; 0; 0.5; rest\nL 0;0;\nL 1;0;\nL 1;1;\nL 0;1;\n");
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  EXPECT_EQ(m->GetKeyword(), "POLYGON_MOVE ");
  EXPECT_EQ(m->GetMaterial(), "3");
  EXPECT_EQ(m->GetInputSignal(), "sin(2*t)");
  EXPECT_EQ(m->GetInputPhase(), "0");
  EXPECT_EQ(m->GetInputW(), "0.5");
  EXPECT_EQ(m->GetPointCount(), 4);
}

TEST_F(BlockGrammarTest, SuffixFormsKeepTheirKeyword) {
  // Each medium suffix keeps its full keyword, gives type 0 and stores the expression text as the
  // material.
  const char* forms[] = {"RECT_STAT_N ", "RECT_STAT_B ", "RECT_STAT_Y ", "RECT_STAT_S "};
  int n = 1;
  for (const char* form : forms) {
    const CKorVXH_BlockList* b = Add(n++, std::string(form) + "1e18*x; 0; 1; 0; 1;\n");
    ASSERT_FALSE(error_.IsError()) << form << ErrorText();
    EXPECT_EQ(b->GetKeyword(), form);
    EXPECT_EQ(b->GetBlockType(), 0);
    EXPECT_EQ(b->GetMaterial(), "1e18*x");
  }
  for (const char* form :
       {"CIRCLE_STAT_N ", "CIRCLE_STAT_B ", "CIRCLE_STAT_Y ", "CIRCLE_STAT_S "}) {
    const CKorVXH_BlockList* b = Add(n++, std::string(form) + "1; 0; 1; 0; 1;\n");
    ASSERT_FALSE(error_.IsError()) << form << ErrorText();
    EXPECT_EQ(b->GetKeyword(), form);
  }
  for (const char* form :
       {"POLYGON_STAT_N ", "POLYGON_STAT_B ", "POLYGON_STAT_Y ", "POLYGON_STAT_S "}) {
    const CKorVXH_BlockList* b = Add(n++, std::string(form) + "1;\nL 0;0;\nL 1;0;\nL 1;1;\n");
    ASSERT_FALSE(error_.IsError()) << form << ErrorText();
    EXPECT_EQ(b->GetKeyword(), form);
    EXPECT_EQ(b->GetPointCount(), 3);
  }
}

// Every form of the grammar with the shape, motion and medium sum slot it
// stands for; the role comes from the material and the side from the link.
TEST_F(BlockGrammarTest, EveryKeywordGivesItsTypedForm) {
  using S = BlockShape;
  using M = BlockMediumKind;
  struct Case {
    const char* text;
    BlockShape shape;
    bool moving;
    BlockMediumKind medium;
    int slot;
    BlockRole role;
  };
  // Medium slots: permittivity 0, electrons 1, loss 2, conductivity 3, magnetisation 4. The role
  // comes from the material word, so METAL, ABSORBER and MAGNETIC change the role but not the
  // form.
  const Case cases[] = {
      {"RECT_STAT 2; 0; 1; 0; 1;\n", S::kRect, false, M::kPermittivity, 0, BlockRole::kDielectric},
      {"RECT_STAT_N 1; 0; 1; 0; 1;\n", S::kRect, false, M::kElectrons, 1, BlockRole::kDielectric},
      {"RECT_STAT_Y 1; 0; 1; 0; 1;\n", S::kRect, false, M::kLoss, 2, BlockRole::kDielectric},
      {"RECT_STAT_S 1; 0; 1; 0; 1;\n", S::kRect, false, M::kConductivity, 3,
       BlockRole::kDielectric},
      {"RECT_STAT_B 1; 0; 1; 0; 1;\n", S::kRect, false, M::kMagnetisation, 4,
       BlockRole::kDielectric},
      {"RECT_STAT METAL; 0; 1; 0; 1;\n", S::kRect, false, M::kPermittivity, 0, BlockRole::kMetal},
      {"RECT_MOVE 2; 0; 1; 0; 1;\n", S::kRect, true, M::kPermittivity, 0, BlockRole::kDielectric},
      {"CIRCLE_STAT ABSORBER; 0; 1; 0; 1;\n", S::kCircle, false, M::kPermittivity, 0,
       BlockRole::kAbsorber},
      {"CIRCLE_STAT_B 1; 0; 1; 0; 1;\n", S::kCircle, false, M::kMagnetisation, 4,
       BlockRole::kDielectric},
      {"CIRCLE_MOVE 2; 0; 1; 0; 1;\n", S::kCircle, true, M::kPermittivity, 0,
       BlockRole::kDielectric},
      {"POLYGON_STAT MAGNETIC;\nL 0;0;\nL 1;0;\nL 1;1;\n", S::kPolygon, false, M::kPermittivity, 0,
       BlockRole::kMagnetic},
      {"POLYGON_STAT_S 1;\nL 0;0;\nL 1;0;\nL 1;1;\n", S::kPolygon, false, M::kConductivity, 3,
       BlockRole::kDielectric},
      {"POLYGON_MOVE 2; 1; 0; 1;\nL 0;0;\nL 1;0;\nL 1;1;\n", S::kPolygon, true, M::kPermittivity, 0,
       BlockRole::kDielectric},
      {"FILE a.eps;\n", S::kFile, false, M::kPermittivity, 0, BlockRole::kDielectric},
      {"FILE_N a.eps;\n", S::kFile, false, M::kElectrons, 1, BlockRole::kDielectric},
      {"FILE_Y a.eps;\n", S::kFile, false, M::kLoss, 2, BlockRole::kDielectric},
      {"FILE_B a.eps;\n", S::kFile, false, M::kMagnetisation, 4, BlockRole::kDielectric},
      {"INPUT_X ; 0; 5; 0; 10;\n", S::kEdge, false, M::kPermittivity, 0, BlockRole::kInput},
      {"INPUT_Y MAGNETIC; 0; 5; 0; 10;\n", S::kEdge, false, M::kPermittivity, 0, BlockRole::kInput},
  };
  int n = 1;
  for (const Case& c : cases) {
    const CKorVXH_BlockList* b = Add(n++, c.text);
    ASSERT_FALSE(error_.IsError()) << c.text << ErrorText();
    const BlockForm& form = b->GetForm();
    EXPECT_EQ(form.shape, c.shape) << c.text;
    EXPECT_EQ(form.IsMoving(), c.moving) << c.text;
    EXPECT_EQ(form.medium, c.medium) << c.text;
    EXPECT_EQ(static_cast<int>(form.medium), c.slot) << c.text;
    EXPECT_EQ(b->GetRole(), c.role) << c.text;
    // BlockFormOfKeyword must rebuild the same form from the stored keyword. A longer unknown
    // keyword such as "RECT_STATIC " is refused rather than matched by prefix.
    BlockForm again;
    ASSERT_TRUE(BlockFormOfKeyword(b->GetKeyword(), again)) << c.text;
    EXPECT_TRUE(again == form) << c.text;
  }
  BlockForm none;
  EXPECT_FALSE(BlockFormOfKeyword("RECT_STATIC ", none));
}

TEST(BlockRoleOfType, TypeCodesGiveRoleAndSide) {
  struct Case {
    int type;
    BlockRole role;
    BlockInputSide side;
  };
  // Codes 102 to 105 are the four input sides. 106 and -1 both give an unknown role and no side.
  const Case cases[] = {
      {0, BlockRole::kDielectric, BlockInputSide::kNone},
      {100, BlockRole::kAbsorber, BlockInputSide::kNone},
      {101, BlockRole::kMetal, BlockInputSide::kNone},
      {102, BlockRole::kInput, BlockInputSide::kLeft},
      {103, BlockRole::kInput, BlockInputSide::kRight},
      {104, BlockRole::kInput, BlockInputSide::kTop},
      {105, BlockRole::kInput, BlockInputSide::kBottom},
      {106, BlockRole::kUnknown, BlockInputSide::kNone},
      {107, BlockRole::kMagnetic, BlockInputSide::kNone},
      {-1, BlockRole::kUnknown, BlockInputSide::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoleOfType(c.type), c.role) << c.type;
    EXPECT_EQ(InputSideOfType(c.type), c.side) << c.type;
  }
}

TEST_F(BlockGrammarTest, InputRecords) {
  // With TIME_UNIT ns, the last pair of an input record are times (10 gives 1e-8 s), while the
  // coordinate 5 is a length, 0.005 m.
  Parm({"TIME_UNIT ns;"});
  const CKorVXH_BlockList* x = Add(1, "INPUT_X METAL; 0; 5; 0; 10; sin(2*t); 0; 0.5;\n");
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  EXPECT_EQ(x->GetKeyword(), "INPUT_X ");
  EXPECT_EQ(x->GetBlockType(), 102);
  EXPECT_EQ(x->GetMaterial(), "METAL");
  EXPECT_DOUBLE_EQ(x->GetXmax(), 0.005);
  EXPECT_DOUBLE_EQ(x->GetYmax(), 1e-8);
  EXPECT_EQ(x->GetInputSignal(), "sin(2*t)");
  EXPECT_EQ(x->GetInputPhase(), "0");
  EXPECT_EQ(x->GetInputW(), "0.5");

  // An empty material is allowed for inputs. A missing signal, phase and W stay empty strings.
  const CKorVXH_BlockList* y = Add(2, "INPUT_Y ; 1; 5; 0; 10;\n");
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  EXPECT_EQ(y->GetBlockType(), 104);
  EXPECT_EQ(y->GetMaterial(), "");
  EXPECT_DOUBLE_EQ(y->GetXmin(), 0.001);
  EXPECT_EQ(y->GetInputSignal(), "");
  EXPECT_EQ(y->GetInputPhase(), "");
  EXPECT_EQ(y->GetInputW(), "");

  const CKorVXH_BlockList* file = Add(3, "INPUT_X MAGNETIC; 0; 5; 0; 10; [port 1.sig]; 0;\n");
  ASSERT_FALSE(error_.IsError()) << ErrorText();
  // The bracketed file signal loses its inner blank like any other field.
  EXPECT_EQ(file->GetInputSignal(), "[port1.sig]");
  EXPECT_EQ(file->GetInputW(), "");

  // The block numbers are 10 plus the text length, which keeps them distinct: 14, 17 and 10.
  for (const char* w : {"1e-3", "sqrt(2)", ""}) {
    const CKorVXH_BlockList* b = Add(10 + static_cast<int>(std::string(w).size()),
                                     std::string("INPUT_Y ; 0; 5; 0; 10; 1; 0; ") + w + ";\n");
    ASSERT_FALSE(error_.IsError()) << w << ": " << ErrorText();
    EXPECT_EQ(b->GetInputW(), w);
  }
}

TEST_F(BlockGrammarTest, FileRecords) {
  struct {
    const char* line;
    const char* keyword;
  } cases[] = {{"FILE eps 1.eps; more;\n", "FILE "},
               {"FILE_N n.eps;\n", "FILE_N "},
               {"FILE_B b.eps;\n", "FILE_B "},
               {"FILE_Y y.eps;\n", "FILE_Y "}};
  int n = 1;
  for (const auto& c : cases) {
    const CKorVXH_BlockList* b = Add(n++, c.line);
    ASSERT_FALSE(error_.IsError()) << ErrorText();
    EXPECT_EQ(b->GetKeyword(), c.keyword);
    EXPECT_EQ(b->GetBlockType(), 0);
  }
  // The first record went to list_ itself. Its material is the first field with blanks removed,
  // "eps1.eps", and the later text "more" does not replace it.
  EXPECT_EQ(list_.GetMaterial(), "eps1.eps");
}

struct BlockErrorCase {
  std::string text;  // the whole text handed to AddBlockLine
  std::string message;
};

TEST_F(BlockGrammarTest, ErrorMessages) {
  Parm({"TIME_UNIT ns;"});
  // The keyword list that every unknown-keyword message quotes, in the grammar's order.
  const std::string unknownList =
      "{RECT_STAT ,CIRCLE_STAT ,POLYGON_STAT ,RECT_STAT_N ,CIRCLE_STAT_N ,POLYGON_STAT_N ,"
      "RECT_STAT_B ,CIRCLE_STAT_B ,POLYGON_STAT_B ,RECT_STAT_Y ,CIRCLE_STAT_Y ,POLYGON_STAT_Y ,"
      "RECT_MOVE ,CIRCLE_MOVE ,POLYGON_MOVE ,INPUT_X ,INPUT_Y ,FILE ,FILE_N ,FILE_B }";
  // Messages are compared exactly. 99999999999 is beyond the int range. For a medium form with a
  // wrong material word, the medium message wins even when the coordinates are also wrong. The
  // too-long body counts 10 + 20000 + 11 = 20021 characters after the BLOCK line, against at most
  // 19999.
  const BlockErrorCase cases[] = {
      {"BLOCK 0;\nRECT_STAT METAL;0;1;0;1;\n", "BLOCK  number at {BLOCK  0;}, must be >= 1"},
      {"BLOCK -3;\nRECT_STAT METAL;0;1;0;1;\n", "BLOCK  number at {BLOCK  -3;}, must be >= 1"},
      {"BLOCK 3\nRECT_STAT METAL;0;1;0;1;\n",
       "Missing separator ';' at {BLOCK 3\nRECT_STAT METAL;0;1;0;1;\n}, must be BLOCK  n;"},
      {"BLOCK", "Missing separator ';' at {BLOCK}, must be BLOCK  n;"},
      {"BLOCK 4;", "Missing string at BLOCK  4 "},
      {"BLOCK 4; comment\n", "Missing string at BLOCK  4 "},
      {"BLOCK 99999999999;\nRECT_STAT 1;0;1;0;1;\n",
       "BLOCK  number at {BLOCK 99999999999;}, must be from 1 to 2147483647"},
      {"BLOCK 2;\nRECTANGLE 1;\n",
       "Unknown keyword {RECTANGLE 1;\n} in BLOCK  2; use following keywords " + unknownList},
      {"BLOCK 5;\nRECT_STAT METAL; 2; 2; 0; 1;\n", "In{BLOCK 5;} Xmin(2) >= Xmax(2)"},
      {"BLOCK 5;\nRECT_MOVE METAL; 0; 2; 1; 0;\n", "In{BLOCK 5;} Ymin(1) >= Ymax(0)"},
      {"BLOCK 5;\nRECT_STAT METAL; 0; 1; 0;\n",
       "Missing separator ';' in {RECT_STAT METAL;0;1;0;}"},
      {"BLOCK 5;\nRECT_STAT METAL\n", "Missing separator ;"},
      {"BLOCK 5;\nCIRCLE_STAT 1; 2; 1; 0; 1;\n", "In{BLOCK 5;} Rmin(2) >= Rmax(1)"},
      {"BLOCK 5;\nCIRCLE_STAT 1; -1; 1; 0; 1;\n", "In{BLOCK 5;} Rmin(-1) < 0.0"},
      {"BLOCK 5;\nCIRCLE_STAT 1; 0; 1; -1; -2;\n", "In{BLOCK 5;} FImin(-1) >= FImax(-2)"},
      {"BLOCK 5;\nCIRCLE_MOVE 1; 0; 1; -1; -2;\n", "In{BLOCK 5;} FImin(-1) < 0"},
      {"BLOCK 5;\nCIRCLE_STAT 1; 0; 1; -1; 2;\n", "In{BLOCK 5;} FImin(-1) < 0"},
      {"BLOCK 5;\nCIRCLE_STAT 1; 0; 1; 0; 7;\n", "In{BLOCK 5;} FImax(7) > 2*PI"},
      {"BLOCK 5;\nCIRCLE_MOVE 1; 0; 1; 2; 1;\n", "In{BLOCK 5;} FImin(2) >= FImax(1)"},
      {"BLOCK 5;\nRECT_STAT_N METAL; 0; 1; 0; 1;\n",
       "In{BLOCK 5;} for type {RECT_STAT_N } must be only concentration of electron distribution "},
      {"BLOCK 5;\nRECT_STAT_N METAL; 2; 1; 0; 1;\n",  // replaces the shape's own message
       "In{BLOCK 5;} for type {RECT_STAT_N } must be only concentration of electron distribution "},
      {"BLOCK 5;\nCIRCLE_STAT_B ABSORBER; 0; 1; 0; 1;\n",
       "In{BLOCK 5;} for type {CIRCLE_STAT_B } must be only B(Tl) distribution "},
      {"BLOCK 5;\nPOLYGON_STAT_Y MAGNETIC;\nL 0;0;\nL 1;0;\nL 1;1;\n",
       "In{BLOCK 5;} for type {POLYGON_STAT_Y } must be only Y (loss) distribution "},
      {"BLOCK 5;\nRECT_STAT_S METAL; 0; 1; 0; 1;\n",
       "In{BLOCK 5;} for type {RECT_STAT_Y } must be only Y (loss) distribution "},
      {"BLOCK 5;\nRECT_STAT_N 1e18; 2; 1; 0; 1;\n", "In{BLOCK 5;} Xmin(2) >= Xmax(1)"},
      {"BLOCK 5;\nPOLYGON_STAT 1;\nL 0;0;\nL 1;0;\n",
       "Number's of lines L  x; y; < 3 for POLYGON_STAT  in {POLYGON_STAT 1;\nL 0;0;\nL 1;0;\n}"},
      {"BLOCK 5;POLYGON_STAT 1;", "Missing lines L  x; y; for POLYGON_STAT  in {POLYGON_STAT 1;}"},
      {"BLOCK 5;\nPOLYGON_STAT 1;\nL 0;0;\nM 1;0;\nL 0;1;\n",
       "Unknow keyword {M 1;0;\nL 0;1;\n} for POLYGON_STAT , use L  x; y;"},
      {"BLOCK 5;\nPOLYGON_STAT 1;\nL 0;0;\nL 1;0;\nL 0 1\n", "Missing separator ;"},
      {"BLOCK 5;\nPOLYGON_MOVE 1; s\n", "Missing separator ';' in {POLYGON_MOVE 1; s\n}"},
      {"BLOCK 6;\nINPUT_X ABSORBER; 0; 1; 0; 1;\n",
       "BLOCK 6; first parameters in ABSORBER must be METAL, MAGNETIC or NULL"},
      {"BLOCK 6;\nINPUT_X ; 1; 1; 0; 1;\n", "In{BLOCK 6;} Ymin(1) >= Ymax(1)"},
      {"BLOCK 6;\nINPUT_Y ; 2; 1; 0; 1;\n", "In{BLOCK 6;} Xmin(2) >= Xmax(1)"},
      {"BLOCK 6;\nINPUT_Y ; 0; 1; 2; 1;\n", "In{BLOCK 6;} Tmin(2) >= Tmax(1)"},
      {"BLOCK 6;\nINPUT_X ; 0; 1; 0; 1; sin(t);\n",
       "Missing separator ';' in {INPUT_X ;0;1;0;1;sin(t);}"},
      {"BLOCK 6;\nINPUT_X ; 0; 1; 0; 1; 1; 0; -1;\n", "Error: input epsilon must be > 0 (block 6)"},
      {"BLOCK 6;\nINPUT_X ; 0; 1; 0; 1; 1; 0; 2*t;\n",
       "Error: the 8th parameter W {2*t} of the input (block 6) must not depend on t or f; use a "
       "number or your own variables"},
      {"BLOCK 6;\nINPUT_X ; 0; 1; 0; 1; 1; 0; f+1;\n",
       "Error: the 8th parameter W {f+1} of the input (block 6) must not depend on t or f; use a "
       "number or your own variables"},
      {"BLOCK 7;\nFILE a.eps\n", "Missing separator ;"},
      {"BLOCK 7;\nRECT_STAT " + std::string(20000, ' ') + "1;0;1;0;1;\n",
       "Block 7 is too long: 20021 characters (max 19999)"},
  };
  for (const BlockErrorCase& c : cases) {
    // A fresh list and a fresh error for each case, so no failure carries over to the next one.
    CKorVXH_BlockList list;
    CKorLibError e;
    list.AddBlockLine(c.text, e, &param_);
    EXPECT_EQ(e.GetText(), c.message) << c.text.substr(0, 60);
    // Whatever failed, the list still ends with an empty node.
    const CKorVXH_BlockList* node = &list;
    // Walking to the node with number 0 proves the list still ends with its empty node; a missing
    // successor before that node fails the test.
    while (node->GetBlockNumber() != 0) {
      ASSERT_NE(node->GetNext(), nullptr) << c.text.substr(0, 60);
      node = node->GetNext();
    }
  }
}

// The message begins with the record text squeezed of blanks and ends with the failing field. The
// evaluator's own text lies between them, so the whole message is longer than both.
TEST_F(BlockGrammarTest, EvaluationFailuresNameTheBlockTextAndField) {
  struct {
    const char* text;
    const char* prefix;
    const char* suffix;
  } cases[] = {
      {"BLOCK 1;\nRECT_STAT METAL; 0; 2*; 0; 1;\n", "In{RECT_STAT METAL;0;2*;0;1;}", "{2*}"},
      {"BLOCK 1;\nPOLYGON_STAT 1;\nL 0;0;\nL 1;2*;\nL 0;1;\n", "In{L 1;2*;\nL 0;1;\n}", "{2*}"},
      {"BLOCK 1;\nINPUT_X ; 0; 1; 0; 1; 2*; 0;\n", "In{INPUT_X ;0;1;0;1;2*;0;}", "{2*}"},
      {"BLOCK 1;\nINPUT_X ; 0; 1; 0; 1; 1; 2*;\n", "In{INPUT_X ;0;1;0;1;1;2*;}", "{2*}"},
  };
  for (const auto& c : cases) {
    CKorVXH_BlockList list;
    CKorLibError e;
    list.AddBlockLine(c.text, e, &param_);
    EXPECT_THAT(e.GetText(), StartsWith(c.prefix)) << c.text;
    EXPECT_THAT(e.GetText(), ::testing::EndsWith(c.suffix)) << c.text;
    EXPECT_GT(e.GetText().size(), std::string(c.prefix).size() + std::string(c.suffix).size());
  }
}

TEST_F(BlockGrammarTest, NoParametersIsAnError) {
  // A null parameter record stops the reader before any line is read.
  list_.AddBlockLine("BLOCK 1;\nRECT_STAT 1;0;1;0;1;\n", error_, nullptr);
  EXPECT_EQ(ErrorText(), "pointer for parametrs is NULL");
}

TEST_F(BlockGrammarTest, FailedNumberLeavesNodeEmptyButFailedShapeKeepsItsNumber) {
  // "BLOCK 4;" with nothing after it fails before the number is stored, so the node keeps 0. A
  // shape that fails after a good number keeps -4, and a successor is still appended.
  list_.AddBlockLine("BLOCK 4;", error_, &param_);
  EXPECT_EQ(list_.GetBlockNumber(), 0);
  CKorLibError e;
  list_.AddBlockLine("BLOCK 4;\nRECT_STAT 1; 1; 0; 0; 1;\n", e, &param_);
  EXPECT_TRUE(e.IsError());
  EXPECT_EQ(list_.GetBlockNumber(), -4);
  ASSERT_NE(list_.GetNext(), nullptr);
}

TEST_F(BlockGrammarTest, NonEmptyEndWithoutSuccessorCannotTakeABlock) {
  // A non-empty end node without a successor cannot take a new block.
  list_.SetBlockNumber(5);
  list_.AddBlockLine("BLOCK 1;\nRECT_STAT 1;0;1;0;1;\n", error_, &param_);
  EXPECT_EQ(ErrorText(), "BlockList add next");
}

TEST_F(BlockGrammarTest, SetErrorStopsTheParser) {
  // An error already set means nothing is added and its text is left unchanged.
  error_.SetError("earlier");
  list_.AddBlockLine("BLOCK 1;\nRECT_STAT 1;0;1;0;1;\n", error_, &param_);
  EXPECT_EQ(list_.CountBlocks(), 0);
  EXPECT_EQ(ErrorText(), "earlier");
}

// t and f count only as standalone names. "t(1)" is a call, "tt", "x_t", "_t" and "ft" are other
// names, and "1e3" and "1e-3" are numbers with exponents, while in "2e+f" and "(t)" the name
// counts.
TEST(UsesTimeOrFrequency, NamesNotNumbersOrFunctions) {
  struct {
    const char* text;
    int expected;
  } cases[] = {
      {"2*t", 1},     {"f", 1},   {"3.5*f+1", 1}, {"exp(t)", 1}, {"2e+f", 1}, {"t(1)", 0},
      {"tt", 0},      {"x_t", 0}, {"ft", 0},      {"1e-3", 0},   {"1e3", 0},  {"1.5e+10*x", 0},
      {"sqrt(2)", 0}, {"", 0},    {"_t", 0},      {"a+b*c", 0},  {"(t)", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(UsesTimeOrFrequency(c.text), c.expected) << c.text;
}
