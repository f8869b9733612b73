/*
 * Tests the reader and writer of the binary eps distribution file and its name parsing. Files are
 * built by hand from a text header of CRLF-ended "#" lines followed by fixed-size records, each a
 * double (or a float when the accuracy is 4) and an int32. The EpsFile fixture gives a write
 * request for a 3 x 2 grid and a read request over a 0.01 grid. The tests then check record
 * layout, edge weights, round trips, cancellation, name fallbacks and the error text for each
 * broken or oversized file.
 */
#include "solver/core/results/eps_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "solver/core/results/tests/result_test_support.h"

using namespace kor;
using namespace kor::core;

using result_test::Bytes;
using result_test::RawDouble;
using result_test::RawInt32;
using result_test::ScratchDir;

namespace {

// Builds the text header the reader expects, one "#key value" line per field in a fixed order,
// each ended by CRLF. Values are passed as text so that malformed numbers such as "nan", "-5" or
// "99999999999" can be written exactly as given.
std::string EpsHeader(const std::string& primitive, const std::string& delta,
                      const std::string& xMin, const std::string& yMin, const std::string& nX,
                      const std::string& nY, const std::string& nPoint,
                      const std::string& accuracy) {
  return "#ZalenVXH_planar_DistributionDielectricPermeability_File_V2.00 "
         "2000\r\n#TopologyPrimitiv " +
         primitive + "\r\n#dDelta " + delta + "\r\n#Xmin " + xMin + "\r\n#Ymin " + yMin +
         "\r\n#nX " + nX + "\r\n#nY " + nY + "\r\n#nPoint " + nPoint + "\r\n#nAccuracy " +
         accuracy + "\r\n#sNodeFormat NULL\r\n#sValueFormat NULL\r\n";
}

// Appends one record per value: the raw double followed by its running index as a raw int32,
// counting from 0.
std::string Records(std::initializer_list<double> values) {
  std::string out;
  int32_t k = 0;
  for (double v : values) out += RawDouble(v) + RawInt32(k++);
  return out;
}

// Writes the bytes in binary mode, so the CRLF endings and raw record bytes reach the file
// unchanged.
void Put(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

TEST(EpsFileName, LeadingBracketedName) {
  CKorLibError error;
  std::string name = "keep", rest = "keep";
  // Without a leading "[" the call returns false and leaves both outputs as they were, so "keep"
  // survives.
  EXPECT_FALSE(ParseEpsFileName("1+x", 3, name, rest, error));
  EXPECT_EQ(name, "keep");
  EXPECT_TRUE(ParseEpsFileName("[abc]1+x", 3, name, rest, error));
  EXPECT_EQ(name, "abc");
  EXPECT_EQ(rest, "1+x");
  EXPECT_FALSE(error.IsError());
  // An unclosed bracket is a real error rather than a plain "no name", and its text quotes the
  // whole expression and the block number.
  EXPECT_FALSE(ParseEpsFileName("[abc1+x", 3, name, rest, error));
  EXPECT_EQ(error.GetText(), "missing ] or bad [ in expression {[abc1+x} for block 3");
}

struct EpsFile : ::testing::Test {
  ScratchDir dir;
  CKorLibError error;
  // With delta 0.001 the box 0..0.002 by 0..0.001 gives nX = 3 and nY = 2, so 6 records. The
  // constant 1.0 makes each written value equal to its edge weight alone.
  EpsWriteRequest Writer() {
    EpsWriteRequest w;
    w.path = dir.File("abc.eps");
    w.keyword = "RECT_STAT ";
    w.blockNumber = 4;
    w.delta = 0.001;
    w.xMin = 0;
    w.xMax = 0.002;
    w.yMin = 0;
    w.yMax = 0.001;
    w.evaluate = [](double, double) { return 1.0; };
    return w;
  }
  // Grid 0..0.01 in both directions, link point (0.003, 0.004), nodes
  // numbered ix + 100*iy.
  EpsReadRequest Reader(const std::string& text, const std::string& keyword = "FILE ") {
    EpsReadRequest r;
    r.fileText = text;
    r.folder = dir.path();
    r.keyword = keyword;
    r.blockNumber = 4;
    r.delta = 0.001;
    r.gridXMax = 0.01;
    r.gridYMax = 0.01;
    r.linkX = 0.003;
    r.linkY = 0.004;
    // The lambda captures delta by value when the request is built, so a test that later changes
    // r.delta must also replace nearestNode.
    r.nearestNode = [d = r.delta](double x, double y) {
      return static_cast<int64_t>(std::lround(x / d) + 100 * std::lround(y / d));
    };
    return r;
  }
};

TEST_F(EpsFile, WriterLayoutAndEdgeWeights) {
  // Each record value is the edge weight times evaluate: 0.5 on a first or last column times 0.5
  // on a first or last row. With only two rows, every record is on an edge row, giving 0.25, 0.5,
  // 0.25 twice.
  WriteEpsFile(Writer(), error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  EXPECT_EQ(Bytes(dir.File("abc.eps")),
            EpsHeader("RECT_STAT ", "0.001", "0", "0", "3", "2", "6", "8") +
                Records({0.25, 0.5, 0.25, 0.25, 0.5, 0.25}));
  // Only the finished file is in the folder; no temporary file is left behind.
  EXPECT_EQ(dir.EntryCount(), 1);
}

TEST_F(EpsFile, WriterPassesBoxCoordinatesAndRoundTrips) {
  EpsWriteRequest w = Writer();
  w.xMin = -0.001;
  w.xMax = 0.001;
  w.yMax = 0.002;
  // At writer coordinates x = -0.001 + 0.001 i and y = 0.001 j this gives 2 + (i - 1) + 10 j, the
  // value the loop below checks.
  w.evaluate = [](double x, double y) { return 2 + x * 1000 + y * 10000; };
  WriteEpsFile(w, error);
  ASSERT_FALSE(error.IsError());
  EpsReadResult result;
  ReadEpsFile(Reader("abc"), result, error);  // found as abc.eps in the task folder
  ASSERT_FALSE(error.IsError()) << error.GetText();
  EXPECT_DOUBLE_EQ(*result.xMin, -0.001);
  EXPECT_DOUBLE_EQ(*result.xMax, 0.001);
  EXPECT_DOUBLE_EQ(*result.yMin, 0.0);
  EXPECT_DOUBLE_EQ(*result.yMax, 0.002);
  ASSERT_EQ(result.nodes.size(), 9u);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // Column 1 and row 1 are inner points with factor 1; the others are edges with factor 0.5,
      // so the corners get 0.25.
      const double weight = (j == 1 ? 1.0 : 0.5) * (i == 1 ? 1.0 : 0.5);
      const double value = 2 + (i - 1) + 10.0 * j;
      const EpsNode& node = result.nodes[static_cast<size_t>(3 * j + i)];
      EXPECT_NEAR(node.weight, weight * value, 1e-12) << i << "," << j;
      // The file's own box is placed at the link point (0.003, 0.004). Column i lands at x = 0.003
      // - 0.001 + 0.001 i, i.e. node 2 + i, and row j lands at y = 0.004 + 0.001 j, i.e. row 4 +
      // j.
      EXPECT_EQ(node.node, (2 + i) + 100 * (4 + j));
    }
  }
}

TEST_F(EpsFile, WriterErrors) {
  struct Case {
    double xMax, yMax;
    std::string text;
  } cases[] = {
      {-0.002, 0.001, "Xmax < Xmin for block 4"},
      {0.002, -0.002, "Ymax < Ymin for block 4"},
      {1e300, 0.001, "Very big Xmax for block 4"},
      {NAN, 0.001, "Very big Xmax for block 4"},
      {0.002, 1e300, "Very big Ymax for block 4"},
      {100.0, 100.0, "Block 4 is too big for eps file: 10000200001 nodes"},
  };
  // With xMax = yMax = 100 and delta 0.001, the grid is 100001 x 100001 = 10000200001 nodes, which
  // is refused. A NaN Xmax reports the same text as a huge one.
  for (const Case& c : cases) {
    CKorLibError e;
    EpsWriteRequest w = Writer();
    w.xMax = c.xMax;
    w.yMax = c.yMax;
    WriteEpsFile(w, e);
    EXPECT_EQ(e.GetText(), c.text);
  }
  // No case created a file, not even a partial one.
  EXPECT_EQ(dir.EntryCount(), 0);
  CKorLibError e;
  EpsWriteRequest w = Writer();
  w.path = dir.File("no/abc.eps");
  WriteEpsFile(w, e);
  // A missing parent folder is reported as "no such folder", with the full path.
  EXPECT_EQ(e.GetText(), "Can't open file " + w.path + ": no such folder");
}

TEST_F(EpsFile, CancelledWriterKeepsTheOldFile) {
  Put(dir.File("abc.eps"), "old");
  EpsWriteRequest w = Writer();
  int calls = 0;
  // running answers true for calls 1 to 3 and false from the 4th, so the stop comes during the
  // writing.
  w.running = [&] { return ++calls < 4; };
  WriteEpsFile(w, error);
  EXPECT_EQ(error.GetText(), "User cancel calculated eps array thread in Block 4");
  // The old content is still there and no second entry exists, so a cancelled write does not
  // replace the existing file.
  EXPECT_EQ(Bytes(dir.File("abc.eps")), "old");
  EXPECT_EQ(dir.EntryCount(), 1);
}

// More records than the writer buffers at once: every record in order.
TEST_F(EpsFile, WriterLayoutOfManyRecords) {
  EpsWriteRequest w = Writer();
  w.xMax = 0.1;    // 101 columns
  // The box spans 0..0.1 and 0..0.099, giving 101 x 100 = 10100 records.
  w.yMax = 0.099;  // 100 rows
  w.evaluate = [](double x, double y) {
    // Rounding the coordinates to whole milli-units removes floating noise, so each value is
    // exactly 1 + i + 1000 j and can be compared byte for byte.
    return 1 + std::round(x * 1000) + 1000 * std::round(y * 1000);
  };
  WriteEpsFile(w, error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  std::string expected = EpsHeader("RECT_STAT ", "0.001", "0", "0", "101", "100", "10100", "8");
  int32_t k = 0;
  for (int j = 0; j < 100; ++j) {
    for (int i = 0; i < 101; ++i) {
      // Edge factors are 0.5 on columns 0 and 100 and on rows 0 and 99; the product gives 0.25 at
      // the corners.
      const double weight = (i == 0 || i == 100 ? 0.5 : 1.0) * (j == 0 || j == 99 ? 0.5 : 1.0);
      expected += RawDouble(weight * (1 + i + 1000 * j)) + RawInt32(k++);
    }
  }
  EXPECT_EQ(Bytes(dir.File("abc.eps")), expected);
}

// A row of a billion records is written piecewise: a stop on its first
// records ends the writer at once, and no file remains.
TEST_F(EpsFile, WideRowNeedsNoRowSizedBuffer) {
  EpsWriteRequest w = Writer();
  // With delta 0.001 this is 1e9 + 1 columns by 2 rows. That is about 2e9 nodes, below the size
  // limit in WriterErrors, so the writer starts and the stop on the 3rd call ends it.
  w.xMax = 1e6;  // 1e9 + 1 columns, 2 rows
  int calls = 0;
  w.running = [&] { return ++calls < 3; };
  WriteEpsFile(w, error);
  EXPECT_EQ(error.GetText(), "User cancel calculated eps array thread in Block 4");
  EXPECT_EQ(dir.EntryCount(), 0);
}

// A folder of the block's name is no file: its ".eps" file is taken.
TEST_F(EpsFile, FolderOfTheNameIsPassedOver) {
  // A folder named "shape" exists next to shape.eps, so a plain lookup of the bare name would find
  // the folder.
  std::filesystem::create_directories(dir.File("shape"));
  Put(dir.File("shape.eps"),
      EpsHeader("RECT_STAT ", "0.001", "0", "0", "1", "1", "1", "8") + Records({7}));
  EpsReadRequest r = Reader(dir.File("shape"));
  EpsReadResult result;
  ReadEpsFile(r, result, error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  ASSERT_EQ(result.nodes.size(), 1u);
  EXPECT_EQ(result.nodes[0].weight, 7.0);
}

TEST_F(EpsFile, FloatRecordsAndDeltaTolerance) {
  std::string records;
  records += std::string("\0\0\xc0\x3f", 4) + RawInt32(0);  // 1.5f
  records += std::string("\0\0\x20\x40", 4) + RawInt32(1);  // 2.5f
  Put(dir.File("f.eps"),
      EpsHeader("RECT_STAT ", "0.0010000005", "0", "0", "2", "1", "2", "4") + records);
  EpsReadResult result;
  ReadEpsFile(Reader("f.eps"), result, error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  ASSERT_EQ(result.nodes.size(), 2u);
  EXPECT_EQ(result.nodes[0].weight, 1.5);
  EXPECT_EQ(result.nodes[1].weight, 2.5);
  // Record 1 sits at x = 0.003 + 0.001 = 0.004 and y = 0.004, i.e. node 4 + 100 * 4.
  EXPECT_EQ(result.nodes[1].node, 4 + 400);
}

TEST_F(EpsFile, PrimitiveMustMatchTheKeyword) {
  const std::string body = Records({1.0});
  struct Case {
    std::string primitive, keyword;
    bool ok;
  } cases[] = {
      {"RECT_STAT_N ", "FILE_N ", true},  {"RECT_STAT ", "FILE_N ", true},
      {"RECT_STAT_B ", "FILE_B ", true},  {"RECT_STAT_Y ", "FILE_Y ", true},
      {"RECT_STAT_B ", "FILE_N ", false}, {"RECT_STAT_N ", "FILE ", false},
  };
  for (const Case& c : cases) {
    Put(dir.File("p.eps"), EpsHeader(c.primitive, "0.001", "0", "0", "1", "1", "1", "8") + body);
    CKorLibError e;
    EpsReadResult result;
    ReadEpsFile(Reader("p.eps", c.keyword), result, e);
    EXPECT_EQ(e.IsError(), !c.ok) << c.primitive << c.keyword << e.GetText();
  }
  CKorLibError e;
  EpsReadResult result;
  Put(dir.File("p.eps"), EpsHeader("RECT_STAT_B ", "0.001", "0", "0", "1", "1", "1", "8") + body);
  ReadEpsFile(Reader("p.eps", "FILE_N "), result, e);
  // The error names the file, block and keyword, what the file holds, and both primitives the
  // block would accept.
  EXPECT_EQ(
      e.GetText(),
      "bad type of the file {p.eps} for block 4 (FILE_N ): it holds {RECT_STAT_B }, the block "
      "needs {RECT_STAT_N } or {RECT_STAT }");
}

// Records beyond the grid are dropped; the kept ones take their nearest node.
TEST_F(EpsFile, RecordsOutsideTheGridAreDropped) {
  Put(dir.File("c.eps"),
      EpsHeader("RECT_STAT ", "0.25", "0", "0", "4", "1", "4", "8") + Records({1, 2, 3, 4}));
  EpsReadRequest r = Reader("c.eps");
  r.delta = 0.25;
  r.gridXMax = 2.0;
  r.gridYMax = 2.0;
  // With delta 0.25 the four records fall at x = 1.5 + 0.25 k. Only 2.25 is beyond gridXMax 2.0,
  // so 3 records are kept.
  r.linkX = 1.5;  // positions 1.5, 1.75, 2.0, 2.25
  r.linkY = 0.0;
  r.nearestNode = [](double x, double y) {
    return static_cast<int64_t>(std::lround(x * 4) + 100 * std::lround(y * 4));
  };
  EpsReadResult result;
  ReadEpsFile(r, result, error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  ASSERT_EQ(result.nodes.size(), 3u);
  EXPECT_EQ(result.nodes[2].weight, 3.0);
  // The third record at x = 2.0 maps to lround(2.0 * 4) = 8.
  EXPECT_EQ(result.nodes[2].node, 8);
}

TEST_F(EpsFile, NameFallbacks) {
  Put(dir.File("n.dat.eps"),
      EpsHeader("RECT_STAT ", "0.001", "0", "0", "1", "1", "1", "8") + Records({1}));
  EpsReadResult result;
  CKorLibError e;
  ReadEpsFile(Reader("n.dat"), result, e);  // a dot in the last part: ".eps" is not appended
  // The error quotes the name as given, not the folder-joined path.
  EXPECT_EQ(e.GetText(),
            "Can't open diel.data file {n.dat} for block 4: No such file or directory");
  CKorLibError ok;
  ReadEpsFile(Reader("n.dat.eps"), result, ok);  // relative: found in the task folder
  EXPECT_FALSE(ok.IsError()) << ok.GetText();
  CKorLibError absolute;
  // An absolute name without ".eps" is not searched in the task folder, and its error quotes the
  // full path.
  ReadEpsFile(Reader(dir.File("n.dat")), result, absolute);
  EXPECT_EQ(absolute.GetText(), "Can't open diel.data file {" + dir.File("n.dat") +
                                    "} for block 4: No such file or directory");
}

// Broken and hostile files: every one gives its error, none crashes or
// allocates what the file only claims.
TEST_F(EpsFile, BrokenFiles) {
  // Each case is written to b.eps and read with the default fixture request.
  const std::string f = "{b.eps}";
  const std::string title = "#ZalenVXH_planar_DistributionDielectricPermeability_File_V2.00 2000";
  struct Case {
    std::string bytes, text;
  } cases[] = {
      {"garbage\r\n", "bad {" + title + "} in diel.data file " + f + " for block 4"},
      {title + "\r\n", "Error when read or bad diel.data file " + f + " for block 4"},
      {title + "\r\n#TopologyPrimitiv RECT_STAT \r\n#dDelta 0.001\r\n#Xmin 0\r\n#Ymin 0\r\n#nX "
               "1\r\n#nY 1\r\n",
       "Error when read or bad diel.data file " + f + " for block 4"},
      {title + "\r\n" + std::string(40000, 'x') + "\r\n",
       "Error when read or bad diel.data file " + f + " for block 4"},
      {title + "\r\n#Topology RECT_STAT \r\n",
       "bad {#TopologyPrimitiv } in diel.data file " + f + " for block 4"},
      {EpsHeader("RECT_STAT ", "0.0011", "0", "0", "1", "1", "1", "8") + Records({1}),
       "bad {#PARAM delta = 0.001} != {delta = 0.0011} in diel.data file " + f + " for block 4"},
      {EpsHeader("RECT_STAT ", "0.001", "0", "0", "0", "1", "1", "8"), "nX = 0 < 1 for block 4"},
      {EpsHeader("RECT_STAT ", "0.001", "0", "0", "1", "-5", "1", "8"), "nY = -5 < 1 for block 4"},
      {EpsHeader("RECT_STAT ", "0.001", "0", "0", "1", "1", "0", "8"),
       "nPoint = 0 < 1 for block 4"},
      {EpsHeader("RECT_STAT ", "0.001", "0", "0", "1", "1", "1", "6"),
       "nAccuracy = 6 != 4 and != 8 for block 4"},
      {EpsHeader("RECT_STAT ", "0.001", "1e300", "0", "1", "1", "1", "8"),
       "Very big Xmin for block 4"},
      {EpsHeader("RECT_STAT ", "0.001", "0", "-1e300", "1", "1", "1", "8") + Records({1}),
       "nNumNode < 1 for block 4"},
      {EpsHeader("RECT_STAT ", "0.001", "0.5", "0", "1", "1", "1", "8"), "Xmax < Xmin for block 4"},
      {EpsHeader("RECT_STAT ", "0.001", "0", "0.5", "1", "1", "1", "8"), "Ymax < Ymin for block 4"},
      {EpsHeader("RECT_STAT ", "0.001", "0", "0", "3", "2", "6", "8") + Records({1, 2, 3, 4, 5}) +
           "abc",
       "bad data array in diel.data file " + f + " for block 4"},
      {EpsHeader("RECT_STAT ", "0.001", "0", "0", "3", "2", "6", "8") + Records({1, 2, 3, 4, 5}) +
           RawDouble(6) + "z",
       "bad data node array in diel.data file " + f + " for block 4"},
      {EpsHeader("RECT_STAT ", "0.001", "0", "0", "3", "2", "2147483647", "8") + Records({1}),
       "bad data array in diel.data file " + f + " for block 4"},
      {EpsHeader("RECT_STAT ", "0.001", "0", "0", "99999999999", "2", "1", "8") + Records({1}), ""},
      {EpsHeader("RECT_STAT ", "0.001", "0", "0", "1", "1", "1", "8") + RawDouble(1) +
           RawInt32(-2147483647 - 1),
       "nNumNode < 1 for block 4"},
      {EpsHeader("RECT_STAT ", "nan", "0", "0", "1", "1", "1", "8") + Records({1}),
       "bad {#PARAM delta = 0.001} != {delta = nan} in diel.data file " + f + " for block 4"},
      {EpsHeader("RECT_STAT ", "0.001", "0", "0", "2", "1", "2", "8") + Records({1, NAN}),
       "bad number in diel.data file " + f + " for block 4"},
      {EpsHeader("RECT_STAT ", "0.001", "0", "0", "2", "1", "2", "8") + Records({-INFINITY, 1}),
       "bad number in diel.data file " + f + " for block 4"},
  };
  for (const Case& c : cases) {
    Put(dir.File("b.eps"), c.bytes);
    CKorLibError e;
    EpsReadResult result;
    ReadEpsFile(Reader("b.eps"), result, e);
    EXPECT_EQ(e.IsError() ? e.GetText() : "", c.text) << c.bytes.substr(0, 200);
    if (e.IsError()) {
      // After any failure the result holds no nodes, so a caller never sees a partial list.
      EXPECT_TRUE(result.nodes.empty());
    }
  }
  CKorLibError e;
  EpsReadResult result;
  ReadEpsFile(Reader("missing"), result, e);
  EXPECT_EQ(e.GetText(),
            "Can't open diel.data file {missing} for block 4: No such file or directory");
}

TEST_F(EpsFile, CancelledReader) {
  WriteEpsFile(Writer(), error);
  EpsReadRequest r = Reader("abc.eps");
  // running is false from the start, so no node is kept, and the test checks the file is still
  // present afterwards.
  r.running = [] { return false; };
  EpsReadResult result;
  ReadEpsFile(r, result, error);
  EXPECT_EQ(error.GetText(), "User cancel calculated eps array thread in Block 4");
  EXPECT_TRUE(result.nodes.empty());
  EXPECT_FALSE(Bytes(dir.File("abc.eps")).empty());
}

// The stop is seen after the first block of records: the reading ends
// there instead of going through the whole file.
TEST_F(EpsFile, StopDuringTheReadEndsIt) {
  EpsWriteRequest w = Writer();
  w.xMax = 0.009;
  // This writes a 10 x 10 grid, so 100 records.
  w.yMax = 0.009;  // 100 records
  WriteEpsFile(w, error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  EpsReadRequest r = Reader("abc.eps");
  int asked = 0;
  r.running = [&] { return ++asked < 2; };
  EpsReadResult result;
  ReadEpsFile(r, result, error);
  EXPECT_EQ(error.GetText(), "User cancel calculated eps array thread in Block 4");
  // Exactly two queries: after the first false answer the reader stops asking and returns.
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(result.nodes.empty());
}

// A FIFO under the name would block the open: refused with the reason.
TEST_F(EpsFile, FifoIsRefusedWithoutBlocking) {
  // Opening a FIFO for reading would wait for a writer; the reader rejects it as not a regular
  // file instead.
  ASSERT_EQ(mkfifo(dir.File("pipe.eps").c_str(), 0600), 0);
  EpsReadResult result;
  ReadEpsFile(Reader("pipe.eps"), result, error);
  EXPECT_EQ(error.GetText(),
            "Can't open diel.data file {pipe.eps} for block 4: not a regular file");
}

TEST(EpsInt32, SignExtended) {
  std::FILE* f = std::tmpfile();
  // Each four bytes are one little-endian int32; the trailing single byte is too short for a
  // value.
  const unsigned char bytes[] = {0xff, 0xff, 0xff, 0xff, 0x01, 0x00, 0x00, 0x80, 0x07};
  std::fwrite(bytes, 1, sizeof bytes, f);
  std::rewind(f);
  int64_t value = 0;
  // ReadInt32 returns the count of whole values read: 1 on success and 0 when fewer than four
  // bytes remain. The value is widened to int64 with its sign kept.
  EXPECT_EQ(ReadInt32(value, f), 1u);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(ReadInt32(value, f), 1u);
  EXPECT_EQ(value, -2147483647);
  EXPECT_EQ(ReadInt32(value, f), 0u);
  std::fclose(f);
}

}  // namespace
