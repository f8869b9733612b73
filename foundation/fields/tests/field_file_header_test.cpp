/*
 * Tests the header codec shared by the field files. The header is eleven tagged text lines,
 * formatted byte for byte and read either from a string, which also yields the offset of the data,
 * or from a FILE stream. The header ends right before the CR LF that opens row 0. Both readers
 * refuse a wrong signature, a missing or reordered tag, a tag without its blank and an overlong
 * line. A value that does not parse leaves the caller's field untouched. The size helpers are
 * checked in 64 bits, returning −1 for empty or overflowing grids.
 */
#include "foundation/fields/field_file_header.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace kor;

namespace {

FieldFileHeader SampleHeader() {
  FieldFileHeader h;
  h.stepNumber = 120;
  h.time = 2.5e-10;
  h.delta = 0.001;
  h.xMin = -0.02;
  h.yMin = 0.5;
  h.accuracy = 8;
  h.longUnitName = "mm";
  h.longUnitFactor = 0.001;
  h.timeUnitName = "ns";
  h.timeUnitFactor = 1e-9;
  h.nX = 3;
  h.nY = 2;
  return h;
}

const char kSampleText[] =
    "#KOR_GraphicsOutputFieldFile FormVer2.0 2000 \r\n"
    "#KORGROFLD_nT 120\r\n"
    "#KORGROFLD_Time 2.5e-10\r\n"
    "#KORGROFLD_Delta 0.001\r\n"
    "#KORGROFLD_Xmin -0.02\r\n"
    "#KORGROFLD_Ymin 0.5\r\n"
    "#KORGROFLD_Accuracy 8\r\n"
    "#KORGROFLD_LongUnit mm 0.001\r\n"
    "#KORGROFLD_TimeUnit ns 1e-09\r\n"
    "#KORGROFLD_nX 3\r\n"
    "#KORGROFLD_nY 2";

// A temporary stream holding the bytes, rewound so reading starts at the first header byte.
std::FILE* MemoryFile(const std::string& bytes) {
  std::FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

}  // namespace

TEST(FieldFileHeader, FormatsTheElevenLinesByteForByte) {
  // Lines end in CR LF, the nY line has no line end, and 1e-9 prints as 1e-09.
  EXPECT_EQ(FormatFieldFileHeader(SampleHeader()), kSampleText);
}

TEST(FieldFileHeader, StreamReadStopsAtFirstValueOfRowZero) {
  std::string file =
      std::string(kSampleText) + "\r\n" + std::string(24, 'a') + "\r\n" + std::string(24, 'b');
  std::FILE* f = MemoryFile(file);
  FieldFileHeader read;
  ASSERT_TRUE(ReadFieldFileHeader(f, read));
  EXPECT_EQ(read, SampleHeader());
  // The stream stops past the header and the CR LF before row 0, at header length + 2, so the next
  // byte is the first value.
  EXPECT_EQ(std::ftell(f), static_cast<long>(sizeof kSampleText - 1 + 2));
  EXPECT_EQ(std::getc(f), 'a');
  std::fclose(f);

  size_t offset = 0;
  FieldFileHeader parsed;
  ASSERT_TRUE(ParseFieldFileHeader(file, parsed, offset));
  EXPECT_EQ(parsed, SampleHeader());
  EXPECT_EQ(offset, sizeof kSampleText - 1 + 2);
  // The rest is 2 rows of 24 bytes plus the one CR LF between them: 50 bytes, the value
  // FieldFileDataBytes gives.
  EXPECT_EQ(static_cast<int64_t>(file.size() - offset), FieldFileDataBytes(parsed));
}

TEST(FieldFileHeader, AcceptsLfOnlyLines) {
  std::string text = kSampleText;
  std::string lf;
  for (char c : text)
    if (c != '\r') lf += c;
  FieldFileHeader read;
  size_t offset = 0;
  // Lines ending in LF alone are accepted.
  ASSERT_TRUE(ParseFieldFileHeader(lf + "\n", read, offset));
  EXPECT_EQ(read, SampleHeader());
}

TEST(FieldFileHeader, BadHeadersAreRefused) {
  const std::string good = kSampleText;
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"signature without trailing blank",
       std::string("#KOR_GraphicsOutputFieldFile FormVer2.0 2000\r\n") +
           good.substr(good.find("#KORGROFLD_nT"))},
      {"empty file", ""},
      {"ends before nY", good.substr(0, good.find("#KORGROFLD_nY"))},
      {"tags out of order",
       [&] {
         std::string t = good;
         size_t a = t.find("#KORGROFLD_Xmin");
         size_t b = t.find("#KORGROFLD_Ymin");
         // 11 is the length of "#KORGROFLD_", so this swaps the first letters of Xmin and Ymin,
         // putting the two tags in the wrong order.
         std::swap(t[a + 11], t[b + 11]);  // Xmin <-> Ymin swapped tags
         return t;
       }()},
      {"tag without its blank",
       [&] {
         std::string t = good;
         t.replace(t.find("#KORGROFLD_nX 3"), 15, "#KORGROFLD_nX=3");
         return t;
       }()},
      {"overlong line",
       [&] {
         std::string t = good;
         // The inserted blanks push the Time line past kFieldFileHeaderLineLimit.
         t.insert(t.find("\r\n#KORGROFLD_Time"), std::string(kFieldFileHeaderLineLimit, ' '));
         return t;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldFileHeader h;
    size_t offset = 0;
    EXPECT_FALSE(ParseFieldFileHeader(c.text, h, offset));
    std::FILE* f = MemoryFile(c.text);
    FieldFileHeader hs;
    EXPECT_FALSE(ReadFieldFileHeader(f, hs));
    std::fclose(f);
  }
}

TEST(FieldFileHeader, UnparsableValueKeepsCallersValue) {
  std::string t = kSampleText;
  t.replace(t.find("#KORGROFLD_Delta 0.001"), 22, "#KORGROFLD_Delta abcde");
  FieldFileHeader h;
  h.delta = 0.25;
  size_t offset = 0;
  // The parse still succeeds: delta keeps the caller's 0.25, and the fields after it are read as
  // usual.
  ASSERT_TRUE(ParseFieldFileHeader(t, h, offset));
  EXPECT_EQ(h.delta, 0.25);
  EXPECT_EQ(h.nX, 3);
}

TEST(FieldFileHeader, SizesAreCheckedIn64Bits) {
  FieldFileHeader h;
  h.nX = 100000;
  h.nY = 100000;
  // 1e5 · 1e5 = 1e10 cells, beyond a 32-bit int. The bytes are 8·1e10 plus 2·(1e5 − 1) for the CR
  // LF between rows.
  EXPECT_EQ(FieldFileCellCount(h), 10000000000LL);
  EXPECT_EQ(FieldFileDataBytes(h), 80000000000LL + 2 * 99999);
  h.nX = 0;
  // A grid with zero columns gives −1 from both helpers.
  EXPECT_EQ(FieldFileCellCount(h), -1);
  EXPECT_EQ(FieldFileDataBytes(h), -1);
  h.nX = 2147483647;
  h.nY = 2147483647;
  h.accuracy = 2147483647;
  // (2^31 − 1)^3 overflows even 64 bits, and the helper reports −1 instead of a wrapped size.
  EXPECT_EQ(FieldFileDataBytes(h), -1);
}
