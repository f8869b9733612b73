// CKorBlockTpl reading topology files written byte by byte after the layout.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "field_viewer/kor_block_tpl.h"
#include "field_viewer/kor_boundary_tpl.h"
#include "field_viewer/tests/allocation_watch.h"
#include "field_viewer/tests/viewer_test_files.h"

using namespace kor;

namespace {

using viewer_test::BlockText;
using viewer_test::GridRows;
using viewer_test::Pattern;

// By the numbers-line order of BlockText, x0 is 0.001, the second field 0.01, the type 101 and the
// point count 0, which matches the empty point list; XModeFileWithAllFourMaps reads these back
// through GetX0, GetXmax and GetBlockType.
const BlockText kMetalRect{"RECT_STAT ", "METAL", "0.001 0.01 0 0.002 0.005 0 1 0 101 0", {}};
// The last number, 3, is the point count and matches the three point lines; the test expects the
// second block to report GetPointCount() == 3.
const BlockText kTriangle{
    "POLYGON_STAT ", "2", "0 0 0 0 0 0 2 0 0 3", {"0 0", "0.003 0.004", "0.006 0"}};

// Map m (0 permittivity, 1 N, 2 losses, 3 B) tells its place and its map.
double MapValue(int m, int i, int j) {
  // Map m adds 1000 * m to Pattern, so a value names both its map and its cell: m = 2, i = 1, j =
  // 1 gives 2000 + 100 + 1 + 0.25 = 2101.25.
  return 1000.0 * m + Pattern(i, j);
}

// Each map is nY rows of a CR LF and nX 8-byte doubles, laid one after another; for 3 by 2 that is
// 52 bytes per map.
std::string Maps(int count, int nX, int nY) {
  std::string bytes;
  for (int m = 0; m < count; ++m)
    bytes += GridRows(nX, nY, 8, [m](int i, int j) { return MapValue(m, i, j); });
  return bytes;
}

// TopologyHeader stops at the nY line without a line end, so the first row's CR LF of the first
// map ends that line.
std::string TopologyFile(int mapCount, int nX = 3, int nY = 2) {
  return viewer_test::TopologyHeader(viewer_test::BlockListText({kMetalRect, kTriangle}),
                                     std::to_string(nX), std::to_string(nY)) +
         Maps(mapCount, nX, nY);
}

// Writes the bytes to the per-test scratch path and returns the text of a fresh error holder, so
// "Error:no" means the load succeeded.
std::string Load(CKorBlockTpl& tpl, const std::string& bytes, const char* name = "topology.tt") {
  const std::string path = viewer_test::ScratchPath(name);
  viewer_test::WriteBytes(path, bytes);
  CKorLibError error;
  tpl.Load(path, error);
  return error.GetText();
}

// Cells are read at i + nX * j, so x runs fastest; the ASSERT ends only this helper when the grid
// is null.
void ExpectMap(const double* grid, int m, int nX, int nY) {
  ASSERT_NE(grid, nullptr);
  for (int j = 0; j < nY; ++j) {
    for (int i = 0; i < nX; ++i)
      EXPECT_EQ(grid[i + nX * j], MapValue(m, i, j)) << m << ":" << i << "," << j;
  }
}

TEST(TopologyReader, XModeFileWithAllFourMaps) {
  CKorBlockTpl tpl;
  // Four maps make an X-mode file, which the test expects HasPlasmaGrids to report as 1.
  EXPECT_EQ(Load(tpl, TopologyFile(4)), "Error:no");
  EXPECT_EQ(tpl.GetNX(), 3);
  EXPECT_EQ(tpl.GetNY(), 2);
  EXPECT_DOUBLE_EQ(tpl.GetTime(), 1e-12);
  EXPECT_DOUBLE_EQ(tpl.GetDelta(), 0.001);
  EXPECT_DOUBLE_EQ(tpl.GetXmin(), -0.002);
  EXPECT_DOUBLE_EQ(tpl.GetYmin(), 0.003);
  EXPECT_EQ(tpl.HasPlasmaGrids(), 1);
  ExpectMap(tpl.GetGrid(kGridPermittivity), 0, 3, 2);
  ExpectMap(tpl.GetGrid(kGridN), 1, 3, 2);
  ExpectMap(tpl.GetGrid(kGridY), 2, 3, 2);
  ExpectMap(tpl.GetGrid(kGridB), 3, 3, 2);
  // An index outside the named grids is expected to give the permittivity values, map 0.
  ExpectMap(tpl.GetGrid(7), 0, 3, 2);
  // The block list is this object.
  EXPECT_EQ(tpl.CountBlocks(), 2);
  // The keyword keeps the trailing blank it was written with.
  EXPECT_EQ(tpl.GetKeyword(), "RECT_STAT ");
  EXPECT_EQ(tpl.GetBlockType(), 101);
  EXPECT_DOUBLE_EQ(tpl.GetX0(), 0.001);
  EXPECT_DOUBLE_EQ(tpl.GetXmax(), 0.01);
  ASSERT_NE(tpl.GetNext(), nullptr);
  EXPECT_EQ(tpl.GetNext()->GetPointCount(), 3);
}

TEST(TopologyReader, FileTable) {
  const std::string whole = TopologyFile(4);
  // 3 * 2 values of 8 bytes are 48 bytes, plus one CR LF for each of the 2 rows gives 52.
  const size_t mapBytes = 3 * 2 * 8 + 2 * 2;  // per map: values and the row CR LFs
  struct Case {
    const char* name;
    std::string bytes;
    int plasma;
    bool permittivity;
    const char* error;  // %s is the file name
  };
  // Cutting 9 bytes or a whole map from the end still loads and falls back to plasma 0 with the
  // permittivity map whole. Only a damaged first map, no maps, a wrong signature, a cut block list
  // or nX < 2 fail the load.
  const Case cases[] = {
      {"H-mode: the permittivity map only", TopologyFile(1), 0, true, nullptr},
      {"X-mode with a trailing line end", whole + "\r\n", 1, true, nullptr},
      {"ends in the middle of the B map", whole.substr(0, whole.size() - 9), 0, true, nullptr},
      {"ends right after the Y map", whole.substr(0, whole.size() - mapBytes), 0, true, nullptr},
      {"ends in the middle of the permittivity map",
       TopologyFile(1).substr(0, TopologyFile(1).size() - 5), 0, false, "Bad topology file %s"},
      {"no maps", TopologyFile(0), 0, false, "Bad topology file %s"},
      {"signature of another version", "#KOR_TopologyOutputFile FormVer2.0 200 " + whole.substr(39),
       0, false, "Bad topology file %s"},
      {"block list cut short", whole.substr(0, 60), 0, false, "Bad topology file %s"},
      {"nX = 1", TopologyFile(1, 1, 2), 0, false,
       "Bad topology file %s - allocation memory error nX or nY < 2, or nX*nY < 4"},
  };
  // Each case uses the same file name, and Load rewrites that file for every case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKorBlockTpl tpl;
    // This is the same path Load writes to, so it can replace %s in the expected text.
    const std::string path = viewer_test::ScratchPath("table.tt");
    const std::string text = Load(tpl, c.bytes, "table.tt");
    if (c.error) {
      std::string expected = c.error;
      expected.replace(expected.find("%s"), 2, path);
      EXPECT_EQ(text, expected);
    } else {
      EXPECT_EQ(text, "Error:no");
    }
    EXPECT_EQ(tpl.HasPlasmaGrids(), c.plasma);
    // In H-mode the N grid is expected to be the permittivity grid itself. After a failed load
    // both pointers are null, so they also compare equal, which matches plasma 0.
    EXPECT_EQ(tpl.GetGrid(kGridN) == tpl.GetGrid(kGridPermittivity), c.plasma == 0);
    // Checked only where the first map is whole in the file.
    if (c.permittivity) ExpectMap(tpl.GetGrid(kGridPermittivity), 0, 3, 2);
  }
}

TEST(TopologyReader, NamesAndTheCallersError) {
  CKorBlockTpl tpl;
  CKorLibError error;
  // An empty name is reported before any file is touched.
  tpl.Load("", error);
  EXPECT_EQ(error.GetText(), "Topology file name (*.tt) is NULL");

  const std::string missing = viewer_test::ScratchPath("missing.tt");
  // The file is removed so that the open fails with the system's "No such file or directory" text.
  std::remove(missing.c_str());
  // Without this Clear, the error set by the empty name would stop the next load.
  error.Clear();
  tpl.Load(missing, error);
  EXPECT_EQ(error.GetText(), "Can't open topology file " + missing + ": No such file or directory");

  // A set error of the caller stops the load before anything is read.
  const std::string good = viewer_test::ScratchPath("good.tt");
  viewer_test::WriteBytes(good, TopologyFile(1));
  // The error from the missing file is still set, so this load must leave the recorded file name
  // as it was.
  tpl.Load(good, error);
  EXPECT_EQ(tpl.GetFileName(), missing);
  error.Clear();
  tpl.Load(good, error);
  EXPECT_FALSE(error.IsError());
  EXPECT_EQ(tpl.GetFileName(), good);

  // Clear drops the blocks and the grids, resets Delta to 1.0 and empties the file name.
  tpl.Clear();
  EXPECT_EQ(tpl.CountBlocks(), 0);
  EXPECT_EQ(tpl.GetGrid(kGridPermittivity), nullptr);
  EXPECT_DOUBLE_EQ(tpl.GetDelta(), 1.0);
  EXPECT_EQ(tpl.GetFileName(), "");
}

// A FIFO in place of the topology file is refused at once, not waited on.
TEST(TopologyReader, AFifoIsNoTopologyFile) {
  const std::string fifo = viewer_test::ScratchPath("pipe.tt");
  std::remove(fifo.c_str());
  // ASSERT ends the test if no FIFO can be made, since the rest would test nothing.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  CKorBlockTpl tpl;
  CKorLibError error;
  tpl.Load(fifo, error);
  EXPECT_EQ(error.GetText(), "Can't open topology file " + fifo + ": not a regular file");
  // Removed so that a later run can create the FIFO again.
  std::remove(fifo.c_str());
}

TEST(TopologyReader, HostileFilesAllocateNothingBeyondTheFile) {
  const std::string rect = viewer_test::BlockListText({kMetalRect});
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  // 65536 * 65537 is 2^32 + 65536, which wraps to 65536 in 32 bits and would pass the "nX*nY < 4"
  // test; the expected text shows the product is judged unwrapped. The 40000 by 40000 maps need
  // 12.8e9 bytes, far beyond the 2 by 2 maps present.
  const Case cases[] = {
      {"nX * nY wraps in 32 bits",
       viewer_test::TopologyHeader(rect, "65536", "65537") + Maps(1, 2, 2),
       " - allocation memory error nX or nY < 2, or nX*nY < 4"},
      {"maps far beyond the file",
       viewer_test::TopologyHeader(rect, "40000", "40000") + Maps(1, 2, 2), ""},
      {"2^31 - 1 points",
       viewer_test::TopologyHeader(
           viewer_test::BlockListText(
               {{"POLYGON_STAT ", "2", "0 0 0 0 0 0 1 0 0 2147483647", {"0 0", "1 1"}}}),
           "2", "2") +
           Maps(1, 2, 2),
       ""},
      {"a negative point count",
       viewer_test::TopologyHeader(
           viewer_test::BlockListText({{"POLYGON_STAT ", "2", "0 0 0 0 0 0 1 0 0 -3", {}}}), "2",
           "2") +
           Maps(1, 2, 2),
       ""},
  };
  const std::string path = viewer_test::ScratchPath("hostile.tt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKorBlockTpl tpl;
    // The watched span covers writing the file and the whole load.
    allocation_watch::Arm();
    const std::string text = Load(tpl, c.bytes, "hostile.tt");
    const size_t largest = allocation_watch::Disarm();
    // An empty suffix means the plain "Bad topology file" text is expected.
    EXPECT_EQ(text, "Bad topology file " + path + c.error);
    // A failed load is expected to keep no permittivity grid.
    EXPECT_EQ(tpl.GetGrid(kGridPermittivity), nullptr);
    // The block-list reader reserves a few thousand points ahead whatever a
    // count says; nothing grows with a count from the file.
    EXPECT_LE(largest, c.bytes.size() + 65536) << "largest allocation";
  }
}

TEST(TopologyReader, HostileBlocksGiveTextsAndNoLargeOutlines) {
  struct Case {
    const char* name;
    BlockText block;
    const char* error;
  };
  // The loader accepts these blocks; only BuildBlockOutlines judges them. The huge radius shows
  // its point count held at 2147483647, and the unknown keyword with kind 102 gives no error but
  // still gives an empty outline.
  const Case cases[] = {
      {"negative Rmin",
       {"CIRCLE_STAT ", "METAL", "0 0.01 -0.004 0 1.5 0 1 0 101 0", {}},
       "error data for circle Block, nPoint = 13"},
      {"huge Rmax",
       {"CIRCLE_MOVE ", "METAL", "0 1e300 0 0 1.5 0 1 0 101 0", {}},
       "error data for circle Block, nPoint = 2147483647"},
      {"kind 102 with an unknown keyword",
       {"SPIRAL ", "", "0 0.02 0 0 3e-09 0 1 0 102 0", {}},
       "Error:no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes =
        viewer_test::TopologyHeader(viewer_test::BlockListText({c.block}), "2", "2") +
        Maps(1, 2, 2);
    CKorBlockTpl tpl;
    // ASSERT stops here if the load fails, because there would then be no blocks to build outlines
    // from.
    ASSERT_EQ(Load(tpl, bytes, "hostile_block.tt"), "Error:no");
    std::vector<CKorBoundaryTpl> outlines;
    CKorLibError error;
    allocation_watch::Arm();
    BuildBlockOutlines(tpl, tpl.GetDelta(), error, outlines);
    const size_t largest = allocation_watch::Disarm();
    EXPECT_EQ(error.GetText(), c.error);
    // Each block gives one outline record even when its data are refused.
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].GetCellCount(), 0);
    // The outline records are allocated; nothing grows with a radius.
    EXPECT_LE(largest, bytes.size() + 4096) << "largest allocation";
  }
}

}  // namespace
