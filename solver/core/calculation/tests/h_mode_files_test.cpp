// What the H-mode writes into its result files, on tiny grids against
// layouts worked out by hand: the one-map topology file, the signal-file
// head with and without ports, and FILE blocks reading distribution files.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "solver/core/calculation/rect_node.h"
#include "solver/core/calculation/tests/calculation_test_support.h"
#include "solver/core/host/tests/recording_host.h"

using namespace kor;
using namespace kor::core;

namespace {

namespace fs = std::filesystem;
using kor::core::testing::ReadAll;

constexpr const char* kParm =
    "#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\nX_MIN 0;\nX_MAX 10;\nY_MIN 0;\n"
    "Y_MAX 10;\nDELTA 1;\nTIME 0; 0.004;\nFREQ 10;\n#END_PARM\n";

class HModeFiles : public kor::core::testing::CalculationFolderTest {
 protected:
  // Runs a one-step task of the given topology, links and outputs in a
  // folder of its own; the calculation's error text.
  std::string Run(const std::string& folder, const std::string& body, int yMax = 10) {
    dir_ = root_ / folder;
    fs::create_directories(dir_);
    std::string parm = kParm;
    parm.replace(parm.find("Y_MAX 10;"), 9, "Y_MAX " + std::to_string(yMax) + ";");
    std::ofstream(dir_ / "t.tpl", std::ios::binary) << parm << body << "#END_STEP\n#EOF\n";
    CKorVXHRectNodeH calc(quiet_, settings_);
    calc.LoadStep((dir_ / "t.tpl").string(), 1);
    if (calc.HasError()) return calc.GetErrorText();
    calc.Run();
    return calc.HasError() ? calc.GetErrorText() : "";
  }
  fs::path dir_;
  kor::core::testing::RecordingHost quiet_;
  kor::core::RunSettings settings_;
};

// Three 3 x 3 boxes side by side, additions 3, 4 and -0.5: their centres
// read 1 + 3 = 4, 1 + 4.004 = 5.004 (an addition within 0.004 of 4 is moved
// off it) and 0.5 (y0 / e + 1 with y0 = -0.5 e); the edges and corners of
// each box carry half and a quarter of its addition; the rest of the
// 12 x 12 grid (X and Y 0 .. 11 mm) is vacuum, 1.
TEST_F(HModeFiles, TopologyHoldsTheRelativePermittivityMap) {
  const std::string error = Run(
      "map",
      "#TOPOLOGY\nBLOCK 1;\nRECT_STAT 3; 0; 2; 0; 2;\nEND_B\nBLOCK 2;\nRECT_STAT 4; 3; 5; 0; "
      "2;\nEND_B\nBLOCK 3;\nRECT_STAT -0.5; 6; 8; 0; 2;\nEND_B\n#END_TOPOLOGY\n#LINK_LIST\n"
      "T 1; 0; 0;\nT 2; 0; 0;\nT 3; 0; 0;\n#END_LINK\n#OUTPUT\nFILE t;\nTOPOLOGY\n#END_OUTPUT\n");
  ASSERT_EQ(error, "");
  const std::string file = ReadAll(dir_ / "t.tt");
  ASSERT_EQ(file.rfind("#KOR_TopologyOutputFile FormVer2.0 2000\r\n#BlockListBegin", 0), 0u);
  const size_t end = file.find("#BlockListEnd");
  ASSERT_NE(end, std::string::npos);
  const std::string head =
      "\r\n#KORGROFLD_nT 0\r\n#KORGROFLD_Time 0\r\n#KORGROFLD_Delta 0.001\r\n"
      "#KORGROFLD_Xmin 0\r\n#KORGROFLD_Ymin 0\r\n#KORGROFLD_nX 12\r\n#KORGROFLD_nY 12";
  const size_t headAt = file.find(head, end);
  ASSERT_NE(headAt, std::string::npos) << file.substr(end, 200);
  const size_t mapAt = headAt + head.size();

  // Weight of node (ix, iy) in a box of columns c0 .. c0+2 and rows 0 .. 2.
  auto weight = [](int ix, int iy, int c0) {
    if (ix < c0 || ix > c0 + 2 || iy > 2) return 0.0;
    const int edges = (ix == c0 || ix == c0 + 2) + (iy == 0 || iy == 2);
    return edges == 0 ? 1.0 : edges == 1 ? 0.5 : 0.25;
  };
  auto positive = [](double addition) {
    if (addition == 4.0) addition = 4.004;
    return addition * 4 * 0.25 + 1;
  };
  std::string expected;
  for (int iy = 0; iy < 12; ++iy) {
    expected += "\r\n";
    for (int ix = 0; ix < 12; ++ix) {
      double m = 1.0;
      if (weight(ix, iy, 0) > 0) m = positive(3 * weight(ix, iy, 0));
      if (weight(ix, iy, 3) > 0) m = positive(4 * weight(ix, iy, 3));
      if (weight(ix, iy, 6) > 0) m = -0.5 * weight(ix, iy, 6) + 1;
      char bytes[8];
      std::memcpy(bytes, &m, 8);
      expected.append(bytes, 8);
    }
  }
  ASSERT_EQ(file.size(), mapAt + expected.size());
  EXPECT_EQ(file.substr(mapAt), expected);
  double centres[3];
  for (int i = 0; i < 3; ++i)
    std::memcpy(&centres[i], file.data() + mapAt + 2 + 12 * 8 + 2 + (1 + 3 * i) * 8, 8);
  EXPECT_EQ(centres[0], 4.0);
  EXPECT_DOUBLE_EQ(centres[1], 5.004);
  EXPECT_EQ(centres[2], 0.5);

  // No ports: no port lines in the signal-file head.
  const std::string signal = ReadAll(dir_ / "t.t");
  EXPECT_EQ(signal.find("#KOR_GROTS_Wideband"), std::string::npos);
  EXPECT_EQ(signal.find("#KOR_GROTS_Port"), std::string::npos);
}

// A port fed from a .sig file: "#KOR_GROTS_Wideband 1", the file's #FREQ
// numbers times the GHz factor (each after a blank of its own), then one
// line per port, each line ended as
// the text file's lines are, CR LF (block, DELTA, width:
// rows 2 .. 9 of the 0 .. 11 mm grid, FREQ, from a file, MAGNETIC ends).
TEST_F(HModeFiles, SignalHeadOfAPortFedFromASignalFile) {
  fs::create_directories(root_ / "sig");
  fs::copy_file(fs::path(KOR_SOLVER_TASKS_DIR) / "gauss_pulse_tones.sig",
                root_ / "sig" / "gauss_pulse_tones.sig");
  const std::string error =
      Run("sig",
          "#TOPOLOGY\nBLOCK 1;\nINPUT_X MAGNETIC; 0; 11; 0; 1; [gauss_pulse_tones]; 0;\nEND_B\n"
          "BLOCK 2;\nINPUT_X MAGNETIC; 0; 11; 0; 1; 0; 0;\nEND_B\n#END_TOPOLOGY\n#LINK_LIST\n"
          "T 1; 0; 0;\nT 2; 11; 0;\n#END_LINK\n#OUTPUT\nFILE t;\n#END_OUTPUT\n",
          10);
  ASSERT_EQ(error, "");
  const std::string signal = ReadAll(dir_ / "t.t");
  const std::string lines =
      "\r\n#KOR_GROTS_Wideband 1\r\n#KOR_GROTS_SigFreq  1.2e+10 1.6e+10 2e+10 2.4e+10 2.8e+10 "
      "3e+10 3.2e+10 3.6e+10 4e+10 4.4e+10 4.8e+10\r\n#KOR_GROTS_Port 1 0.001 0.007 1e+10 1 1\r\n"
      "#KOR_GROTS_Port 2 0.001 0.007 1e+10 0 1\r\n";
  EXPECT_NE(signal.find(lines), std::string::npos) << signal.substr(0, 600);
}

// The map of a topology file (everything after its head).
std::string MapOf(const std::string& file) {
  const size_t at = file.find("#KORGROFLD_nY ");
  return at == std::string::npos ? "" : file.substr(file.find("\r\n", at));
}

// A RECT_STAT box with "[name]" writes its distribution file, edge and
// corner weights included; a FILE block reading it gives the same medium.
// Files of another primitive or cut short are refused with their texts.
TEST_F(HModeFiles, FileBlocksReadWhatABoxWrote) {
  const std::string links =
      "#LINK_LIST\nT 1; 2; 3;\n#END_LINK\n#OUTPUT\nFILE t;\nTOPOLOGY\n"
      "#END_OUTPUT\n";
  ASSERT_EQ(Run("write",
                "#TOPOLOGY\nBLOCK 1;\nRECT_STAT [box]3 + x; 0; 3; 0; 2;\nEND_B\n"
                "#END_TOPOLOGY\n" +
                    links),
            "");
  const fs::path written = dir_ / "box.eps";
  const std::string boxMap = MapOf(ReadAll(dir_ / "t.tt"));
  ASSERT_TRUE(fs::exists(written));
  const std::string box = ReadAll(written);

  auto readBack = [&](const std::string& folder, const std::string& bytes) {
    fs::create_directories(root_ / folder);
    std::ofstream(root_ / folder / "box.eps", std::ios::binary) << bytes;
    return Run(folder, "#TOPOLOGY\nBLOCK 1;\nFILE box.eps;\nEND_B\n#END_TOPOLOGY\n" + links);
  };
  ASSERT_EQ(readBack("read", box), "");
  EXPECT_EQ(MapOf(ReadAll(dir_ / "t.tt")), boxMap);

  const std::string primitive = "#TopologyPrimitiv RECT_STAT \r\n";
  ASSERT_NE(box.find(primitive), std::string::npos);
  for (const char* other : {"RECT_STAT_N ", "CIRCLE_STAT "}) {
    std::string bytes = box;
    bytes.replace(bytes.find(primitive), primitive.size(),
                  std::string("#TopologyPrimitiv ") + other + "\r\n");
    EXPECT_EQ(readBack("other", bytes), "bad type {RECT_STAT } in diel.data file {" +
                                            (root_ / "other" / "box.eps").string() +
                                            "} for block 1")
        << other;
  }
  // The last record (8 value bytes, 4 node bytes) keeps 7 bytes of its value.
  EXPECT_EQ(readBack("short", box.substr(0, box.size() - 5)),
            "bad data array in diel.data file {" + (root_ / "short" / "box.eps").string() +
                "} for block 1");
}

}  // namespace
