// COrnavuDoc reading field frames written byte by byte after the layout.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "field_viewer/ornavu_doc.h"
#include "field_viewer/tests/allocation_watch.h"
#include "field_viewer/tests/viewer_test_files.h"

using namespace kor;

namespace {

using viewer_test::FieldHeader;
using viewer_test::FieldHeaderLines;
using viewer_test::GridRows;
using viewer_test::Pattern;

struct ReadCase {
  const char* name;
  std::string bytes;
  std::string error;  // "" = read without error
};

// Header and rows get their sizes separately, so a case can name one grid and write another.
// "Accuracy 6" puts 6 in the header but writes 8-byte rows. The hostile sizes below keep 2 x 2
// rows under larger header sizes.
std::string Frame(const FieldHeaderLines& h, int nX, int nY, int accuracy) {
  return FieldHeader(h) + GridRows(nX, nY, accuracy, Pattern);
}

// Only the sizes and accuracy are set here; every other header line keeps its FieldHeaderLines
// default. The tests below read those defaults back as step 17, time 2.5e-10, Delta 0.001, units
// mm and ns, and Xmin = Ymin = 0.
FieldHeaderLines Header(const char* nX, const char* nY, const char* accuracy = "8") {
  FieldHeaderLines h;
  h.nX = nX;
  h.nY = nY;
  h.accuracy = accuracy;
  return h;
}

// Reads bytes as a field file; the document is left for inspection.
void ReadBytes(COrnavuDoc& doc, const std::string& bytes, const std::string& name = "frame.ex") {
  // Reads given the same name write to the same scratch path, so each read replaces the bytes of
  // the last.
  const std::string path = viewer_test::ScratchPath(name);
  viewer_test::WriteBytes(path, bytes);
  doc.SetPathName(path);
  doc.OpenFieldFile();
}

// Each row gets a fresh document, so a failing case is seen without any earlier frame behind it.
TEST(FieldDocReader, FrameTable) {
  // The signature must match exactly, trailing blank included; without it the file is refused as a
  // bad data file.
  FieldHeaderLines noBlank = Header("2", "2");
  noBlank.signature = "#KOR_GraphicsOutputFieldFile FormVer2.0 2000";
  const std::string whole2x2 = Frame(Header("2", "2"), 2, 2, 8);
  const std::string whole3x2 = Frame(Header("3", "2"), 3, 2, 8);
  // The byte counts in the messages follow nX · nY · accuracy plus two separator bytes between
  // rows. For example, 3 x 2 at 8 gives 48 + 2 = 50. Cutting 12 bytes leaves 38. A separator after
  // the last row is still accepted.
  const ReadCase cases[] = {
      {"signature without its trailing blank", Frame(noBlank, 2, 2, 8), "bad data file"},
      {"nX = 1", Frame(Header("1", "2"), 1, 2, 8), "bad data file nX = 1 < 2"},
      {"nY = 1", Frame(Header("2", "1"), 2, 1, 8), "bad data file nY = 1 < 2"},
      {"2 x 2", whole2x2, ""},
      {"2 x 2 with a trailing separator", whole2x2 + "\r\n", ""},
      {"Accuracy 4", Frame(Header("3", "2", "4"), 3, 2, 4), ""},
      {"Accuracy 6", Frame(Header("3", "2", "6"), 3, 2, 8),
       "abnormal accuracy [6], but must be 4 or 8"},
      {"ends in the middle of the last row", whole3x2.substr(0, whole3x2.size() - 12),
       "bad data file: nX = 3, nY = 2, accuracy 8 need 50 bytes after the header, the file has 38"},
      {"ends right after the last value", whole3x2, ""},
      {"ends after the header", FieldHeader(Header("3", "2")),
       "bad data file: nX = 3, nY = 2, accuracy 8 need 50 bytes after the header, the file has 0"},
      {"header cut after nT", FieldHeader(Header("3", "2")).substr(0, 64), "bad data file"},
      {"empty file", "", "bad data file"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    COrnavuDoc doc;
    ReadBytes(doc, c.bytes);
    // The text "Error:no" is what a successful read leaves; IsError must agree with it.
    EXPECT_EQ(doc.GetError().GetText(), c.error.empty() ? "Error:no" : c.error);
    EXPECT_EQ(doc.GetError().IsError() != 0, !c.error.empty());
    if (!c.error.empty()) {
      // A fresh document that fails holds no grid at all.
      EXPECT_EQ(doc.GetFieldData(), nullptr);
      continue;
    }
    ASSERT_NE(doc.GetFieldData(), nullptr);
    const int nX = doc.GetNX();
    for (int j = 0; j < doc.GetNY(); ++j) {
      for (int i = 0; i < nX; ++i) {
        // Four-byte rows carry floats, so the expected value is Pattern narrowed to float and
        // widened back. Eight-byte rows must match Pattern exactly.
        const double expected = doc.GetAccuracy() == 4
                                    ? static_cast<double>(static_cast<float>(Pattern(i, j)))
                                    : Pattern(i, j);
        EXPECT_EQ(doc.GetFieldData()[i + nX * j], expected) << i << "," << j;
      }
    }
  }
}

// Xmin and Ymin are edited so they differ from their defaults. Each unit line gives a name and a
// scale, as "mm" and 0.001.
TEST(FieldDocReader, HeaderValuesAndUnits) {
  COrnavuDoc doc;
  FieldHeaderLines h = Header("3", "2");
  h.xMin = "-0.004";
  h.yMin = "0.002";
  ReadBytes(doc, Frame(h, 3, 2, 8));
  ASSERT_FALSE(doc.GetError().IsError()) << doc.GetError().GetText();
  EXPECT_EQ(doc.GetStepNumber(), 17);
  EXPECT_DOUBLE_EQ(doc.GetTime(), 2.5e-10);
  EXPECT_DOUBLE_EQ(doc.GetDelta(), 0.001);
  EXPECT_DOUBLE_EQ(doc.GetXmin(), -0.004);
  EXPECT_DOUBLE_EQ(doc.GetYmin(), 0.002);
  EXPECT_EQ(doc.GetLongUnitName(), "mm");
  EXPECT_DOUBLE_EQ(doc.GetLongUnitScale(), 0.001);
  EXPECT_EQ(doc.GetTimeUnitName(), "ns");
  EXPECT_DOUBLE_EQ(doc.GetTimeUnitScale(), 1e-9);
  EXPECT_EQ(doc.GetNX(), 3);
  EXPECT_EQ(doc.GetNY(), 2);
}

// Lines that do not parse keep the document's reset values without raising an error: step 0, Delta
// 0.001, unit "m" with scale 1. An unusable but parsed Delta, tested next, is an error instead.
TEST(FieldDocReader, ValuesThatDoNotParseKeepTheirResetValues) {
  COrnavuDoc doc;
  FieldHeaderLines h = Header("2", "2");
  h.nT = "many";
  h.delta = "";
  h.longUnit = "";
  ReadBytes(doc, Frame(h, 2, 2, 8));
  ASSERT_FALSE(doc.GetError().IsError()) << doc.GetError().GetText();
  EXPECT_EQ(doc.GetStepNumber(), 0);
  EXPECT_DOUBLE_EQ(doc.GetDelta(), 0.001);
  EXPECT_EQ(doc.GetLongUnitName(), "m");
  EXPECT_DOUBLE_EQ(doc.GetLongUnitScale(), 1.0);
}

// Ninety bytes reach through the Time line. The step and time already read stay after the failure,
// while nX, read later, is still 0.
TEST(FieldDocReader, AFailedReadKeepsWhatCameBefore) {
  COrnavuDoc doc;
  ReadBytes(doc, FieldHeader(Header("3", "2")).substr(0, 90));  // through the Time line
  EXPECT_EQ(doc.GetError().GetText(), "bad data file");
  EXPECT_EQ(doc.GetStepNumber(), 17);
  EXPECT_DOUBLE_EQ(doc.GetTime(), 2.5e-10);
  EXPECT_EQ(doc.GetNX(), 0);
}

// Delta must be finite and above zero, and Xmin and Ymin must be finite. The message repeats the
// value as it was read.
TEST(FieldDocReader, GridAndUnitValuesThatCannotBeUsed) {
  struct Case {
    const char* delta;
    const char* xMin;
    const char* yMin;
    const char* error;
  };
  const Case cases[] = {
      {"0", "0", "0", "bad data file Delta = 0"},
      {"-0.001", "0", "0", "bad data file Delta = -0.001"},
      {"nan", "0", "0", "bad data file Delta = nan"},
      {"inf", "0", "0", "bad data file Delta = inf"},
      {"0.001", "nan", "0", "bad data file Xmin = nan"},
      {"0.001", "0", "-inf", "bad data file Ymin = -inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    FieldHeaderLines h = Header("2", "2");
    h.delta = c.delta;
    h.xMin = c.xMin;
    h.yMin = c.yMin;
    COrnavuDoc doc;
    ReadBytes(doc, Frame(h, 2, 2, 8));
    EXPECT_EQ(doc.GetError().GetText(), c.error);
    EXPECT_EQ(doc.GetFieldData(), nullptr);
  }
  // A unit factor that cannot scale becomes 1; the name stays, byte for byte.
  for (const char* factor : {"0", "-2", "nan", "inf"}) {
    SCOPED_TRACE(factor);
    FieldHeaderLines h = Header("2", "2");
    // A unit line is a name, a blank and a factor. A factor of zero, below zero or not finite
    // becomes 1, and the name bytes are kept unchanged.
    h.longUnit = std::string("\xB5m ") + factor;
    h.timeUnit = std::string("ps ") + factor;
    COrnavuDoc doc;
    ReadBytes(doc, Frame(h, 2, 2, 8));
    EXPECT_FALSE(doc.GetError().IsError()) << doc.GetError().GetText();
    EXPECT_EQ(doc.GetLongUnitName(), "\xB5m");
    EXPECT_EQ(doc.GetLongUnitScale(), 1.0);
    EXPECT_EQ(doc.GetTimeUnitName(), "ps");
    EXPECT_EQ(doc.GetTimeUnitScale(), 1.0);
  }
}

TEST(FieldDocReader, NoPathAndMissingFile) {
  COrnavuDoc unnamed;
  // Without SetPathName there is no path to open.
  unnamed.OpenFieldFile();
  EXPECT_EQ(unnamed.GetError().GetText(), "file name is NULL");

  COrnavuDoc doc;
  const std::string path = viewer_test::ScratchPath("no_such_frame.ex");
  // Removing the file first means no leftover from an earlier run can be found.
  std::remove(path.c_str());
  doc.SetPathName(path);
  doc.OpenFieldFile();
  EXPECT_EQ(doc.GetError().GetText(),
            "can't open data file {" + path + "}: No such file or directory");
}

// The product is computed wide enough not to wrap: 65536 · 65537 is reported as 4295032832. Sizes
// that pass the product check, such as 2 x 1e9, still fail the byte count against the 34 bytes the
// file holds.
TEST(FieldDocReader, HostileSizesAllocateNothingBeyondTheFile) {
  struct Case {
    const char* nX;
    const char* nY;
    const char* error;
  };
  const Case cases[] = {
      // 65536 · 65537 wraps to 65536 in 32 bits.
      {"65536", "65537", "bad data file nX*nY = 4295032832 too big"},
      {"2147483647", "2147483647", "bad data file nX*nY = 4611686014132420609 too big"},
      {"30000", "30000",
       "bad data file: nX = 30000, nY = 30000, accuracy 8 need 7200059998 bytes after the header, "
       "the file has 34"},
      {"2", "1000000000",
       "bad data file: nX = 2, nY = 1000000000, accuracy 8 need 17999999998 bytes after the "
       "header, the file has 34"},
      {"-5", "3", "bad data file nX = -5 < 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const std::string bytes = Frame(Header(c.nX, c.nY), 2, 2, 8);
    COrnavuDoc doc;
    // Arm and Disarm bracket only the read. Disarm returns the largest single allocation, which
    // may exceed the file's size by no more than 16 KiB.
    allocation_watch::Arm();
    ReadBytes(doc, bytes);
    const size_t largest = allocation_watch::Disarm();
    EXPECT_EQ(doc.GetError().GetText(), c.error);
    EXPECT_EQ(doc.GetFieldData(), nullptr);
    EXPECT_LE(largest, bytes.size() + 16384) << "largest allocation";
  }
}

// Xmin = Ymin = 0, Delta = 0.001, nX = 10, nY = 5.
class PointQueries : public ::testing::Test {
 protected:
  // Each test starts from a whole 10 x 5 frame written to points.ex.
  void SetUp() override { ReadBytes(doc_, Frame(Header("10", "5"), 10, 5, 8), "points.ex"); }
  COrnavuDoc doc_;
};

TEST_F(PointQueries, IndexAndValue) {
  ASSERT_FALSE(doc_.GetError().IsError()) << doc_.GetError().GetText();
  struct Case {
    double x, y;
    int index;
    double value;  // 0 outside the grid
  };
  const Case cases[] = {
      {0.0035, 0.0021, 3 + 10 * 2, Pattern(3, 2)},
      {0.0, 0.0, 0, Pattern(0, 0)},
      {0.0099, 0.0049, 9 + 10 * 4, Pattern(9, 4)},
      {0.5, 0.5, 49, 0.0},                 // beyond both ends: the last node
      {0.5, 0.0021, 9 + 10 * 2, 0.0},      // column clamped, row kept
      {-0.0035, 0.0021, 0 + 10 * 2, 0.0},  // left of the grid
      {0.0035, -1e300, 3, 0.0},
      {NAN, 0.0021, 20, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(doc_.GridIndexAt(c.x, c.y), c.index);
    EXPECT_EQ(doc_.FieldValueAt(c.x, c.y), c.value);
  }
}

// A reading that fails after a frame was read whole (the file gone for a
// moment, a frame cut short or bad) keeps that frame: its values, its grid
// and what the point queries answer; the next good frame replaces it.
TEST_F(PointQueries, AFailedReadingKeepsTheFrameReadWhole) {
  // The path is the one SetUp wrote; each case replaces what lies there.
  const std::string path = doc_.GetPathName();
  const std::string whole = Frame(Header("10", "5"), 10, 5, 8);  // as SetUp wrote it
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file at the path
    std::string error;
  };
  const Case cases[] = {
      {"the file gone", "", "can't open data file {" + path + "}: No such file or directory"},
      {"a header cut short", whole.substr(0, 90), "bad data file"},
      {"the grid cut short", whole.substr(0, whole.size() - 100),
       "bad data file: nX = 10, nY = 5, accuracy 8 need 408 bytes after the header, the file has "
       "308"},
      {"a grid of one column", Frame(Header("1", "5"), 1, 5, 8), "bad data file nX = 1 < 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is removed first, so the "file gone" case finds nothing and the others start from a
    // new file.
    std::remove(path.c_str());
    if (!c.bytes.empty()) viewer_test::WriteBytes(path, c.bytes);
    // The second reading checks that a failure following a failure still keeps the frame.
    for (int reading = 0; reading < 2; ++reading) {  // also after a failure
      doc_.OpenFieldFile();
      EXPECT_EQ(doc_.GetError().GetText(), c.error);
      EXPECT_TRUE(doc_.HoldsFrame());
      EXPECT_EQ(doc_.GetNX(), 10);
      EXPECT_EQ(doc_.GetNY(), 5);
      EXPECT_EQ(doc_.GetStepNumber(), 17);
      EXPECT_DOUBLE_EQ(doc_.GetDelta(), 0.001);
      EXPECT_EQ(doc_.GetLongUnitName(), "mm");
      EXPECT_DOUBLE_EQ(doc_.GetLongUnitScale(), 0.001);
      ASSERT_NE(doc_.GetFieldData(), nullptr);
      EXPECT_EQ(doc_.GetFieldData()[49], Pattern(9, 4));
      EXPECT_EQ(doc_.GridIndexAt(0.0035, 0.0021), 23);
      EXPECT_EQ(doc_.FieldValueAt(0.0035, 0.0021), Pattern(3, 2));
    }
  }
  // A good 3 x 2 frame replaces the held one. The point (0.0015, 0.0011) falls in column 1, row 1.
  viewer_test::WriteBytes(path, Frame(Header("3", "2"), 3, 2, 8));
  doc_.OpenFieldFile();
  EXPECT_FALSE(doc_.GetError().IsError());
  EXPECT_EQ(doc_.GetNX(), 3);
  EXPECT_EQ(doc_.FieldValueAt(0.0015, 0.0011), Pattern(1, 1));
}

// Without a frame read whole there is nothing to answer from.
TEST(FieldDocReader, NoFrameNoPointValues) {
  COrnavuDoc doc;
  // Four hundred bytes leave 130 after the 270-byte header, short of the 408 the grid needs.
  ReadBytes(doc, Frame(Header("10", "5"), 10, 5, 8).substr(0, 400), "cut.ex");
  EXPECT_EQ(doc.GetError().GetText(),
            "bad data file: nX = 10, nY = 5, accuracy 8 need 408 bytes after the header, the file "
            "has 130");
  EXPECT_FALSE(doc.HoldsFrame());
  // With no frame held, the index query gives 0 and the value query 0.0 for any point.
  EXPECT_EQ(doc.GridIndexAt(0.0035, 0.0021), 0);
  EXPECT_EQ(doc.FieldValueAt(0.0035, 0.0021), 0.0);
}

}  // namespace
