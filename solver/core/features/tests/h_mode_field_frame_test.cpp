// The H-mode's field frames: each is the slot the phase has just written,
// so consecutive frames alternate between the two slots.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/task/indan_output.h"
#include "solver/core/features/field_frame_hook.h"
#include "solver/core/host/tests/recording_host.h"
#include "solver/core/loop/tests/test_support.h"

namespace kor::core {
namespace {

namespace fs = std::filesystem;
using H = HModeTraits;

// Binary mode keeps the CR LF pairs and the raw double bytes exactly as they were written.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The values of a frame: after the nY line, each row is CR LF and nX raw
// doubles.
std::string Rows(const double* values, int nX, int nY) {
  std::string rows;
  for (int iy = 0; iy < nY; ++iy) {
    rows += "\r\n";
    // Row iy starts at index iy * nX. With nX 4, row 1 is values[4..7]: 32 bytes appended with no
    // separator.
    rows.append(reinterpret_cast<const char*>(values + iy * nX), sizeof(double) * nX);
  }
  return rows;
}

TEST(HModeFieldFrames, EachFrameIsTheSlotItsPhaseWrote) {
  testing::TestGrid<H> grid(4, 3);
  ASSERT_TRUE(grid.Convert());
  SNodeState st = grid.state.View();
  // The 4 x 3 grid has 12 nodes. Slot 0 holds n and slot 1 holds 100 + n, so a frame taken from
  // the wrong slot fails the comparison below.
  for (int64_t n = 0; n < 12; ++n) {
    st.level[0][n] = static_cast<double>(n);
    st.level[1][n] = 100.0 + static_cast<double>(n);
  }
  const fs::path dir = fs::path(KOR_TEST_TMP_DIR) / "h_field_frames";
  // Clearing the directory first means the file read below can only come from this run.
  fs::remove_all(dir);
  fs::create_directories(dir);
  CKorVXH_IndanOutput output;
  CKorLibError error;
  output.ParseLine("FILE frames;", error);
  output.ParseLine("FIELDS", error);
  output.MakePathsAbsolute(dir.string());
  ASSERT_FALSE(error.IsError()) << error.GetText();
  ASSERT_TRUE(output.GetFieldOutput());
  FieldFileHeader header;
  header.delta = 1e-3;
  header.nX = 4;
  header.nY = 3;
  std::atomic<int> running{1};
  RunSettings settings;
  testing::RecordingHost host;
  FieldFrameHookOf<H> hook(output, header, running, settings, host);
  // Phases 0, 1, 0: the second call must switch to slot 1, and the third must return to slot 0.
  for (int k : {0, 1, 0}) {
    TimePhaseContext<H> ctx;
    ctx.phase = k;
    ctx.nT = 7 + k;
    ctx.state = &st;
    ctx.error = &grid.error;
    hook.WriteOutput(ctx);
    // The file is re-read after each write, and the checks expect the newest frame in it.
    const std::string frame = ReadAll(output.GetFieldFileName());
    const std::string nY = "#KORGROFLD_nY 3";
    const size_t at = frame.find(nY);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(frame.find("#KORGROFLD_nT " + std::to_string(7 + k) + "\r\n"), std::string::npos);
    // Everything after the nY header must be exactly the rows of slot k, so no bytes may follow
    // the last row.
    EXPECT_EQ(frame.substr(at + nY.size()), Rows(st.level[k], 4, 3)) << k;
  }
}

}  // namespace
}  // namespace kor::core
