// Frames whose rows are text (a solver set to a text format for the field)
// are refused as frames the viewer cannot read; raw frames, written by the
// same writer, are read as they always were.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "field_viewer/ornavu_doc.h"
#include "field_viewer/raw_frame_layout.h"
#include "field_viewer/tests/viewer_test_files.h"
#include "foundation/fields/field_file_header.h"
#include "solver/core/results/field_file_writer.h"

using namespace kor;

namespace {

constexpr int kNX = 7;
constexpr int kNY = 5;

// A wave of both signs, as a field is.
double Wave(int i, int j) {
  return 1e-3 * std::sin(0.7 * i + 0.3 * j + 0.1);
}

// 0.1 .. 0.9: "%8.1e" writes each in 8 characters, as wide as a raw value.
double Tenths(int i, int j) {
  return 0.1 * (1 + (i + j) % 9);
}

std::vector<double> Grid(const std::function<double(int, int)>& value) {
  std::vector<double> values;
  for (int j = 0; j < kNY; ++j)
    for (int i = 0; i < kNX; ++i) values.push_back(value(i, j));
  return values;
}

// The frame as the solver writes it, with format ("" = raw values).
std::string SolverFrame(const std::string& name, const std::vector<double>& values,
                        const std::string& format) {
  const std::string path = viewer_test::ScratchPath(name);
  FieldFileHeader header;
  header.stepNumber = 40;
  header.time = 4e-11;
  header.delta = 0.001;
  header.nX = kNX;
  header.nY = kNY;
  EXPECT_EQ(core::WriteFieldFile(path, FormatFieldFileHeader(header), values.data(), 1, kNX, kNY,
                                 format, {}),
            core::FieldFrameResult::kWritten);
  return path;
}

long FileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::string Bytes(const std::string& path) {
  std::string bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

TEST(TextFrame, SolverFramesOfTextAreRefusedAndRawOnesRead) {
  const std::vector<double> wave = Grid(Wave);
  const std::vector<double> tenths = Grid(Tenths);
  const std::string raw = SolverFrame("raw.ex", wave, "");
  // Header, then the raw rows: 8 bytes a value, CR LF before each row.
  const long headerBytes = static_cast<long>(FormatFieldFileHeader([] {
                                               FieldFileHeader h;
                                               h.stepNumber = 40;
                                               h.time = 4e-11;
                                               h.delta = 0.001;
                                               h.nX = kNX;
                                               h.nY = kNY;
                                               return h;
                                             }())
                                                 .size());
  ASSERT_EQ(FileSize(raw), headerBytes + kNY * (2 + kNX * 8));
  const std::string rawBytes = Bytes(raw);
  const std::string tenthsText = SolverFrame("tenths.ex", tenths, "%8.1e");
  // As long as a raw frame: only its rows tell it.
  ASSERT_EQ(FileSize(tenthsText), FileSize(raw));

  struct Case {
    const char* what;
    std::string path;
    const std::vector<double>* values;  // null: refused
    std::string error;
  };
  const auto planted = [&](const char* name, const std::string& bytes) {
    const std::string path = viewer_test::ScratchPath(name);
    viewer_test::WriteBytes(path, bytes);
    return path;
  };
  std::string otherSeparator = rawBytes;
  otherSeparator.replace(static_cast<size_t>(headerBytes) + 2 + kNX * 8, 2, "  ");
  const Case cases[] = {
      {"raw values", raw, &wave, ""},
      {"raw values and a CR LF", planted("raw_crlf.ex", rawBytes + "\r\n"), &wave, ""},
      {"%12.5e", SolverFrame("e12.ex", wave, "%12.5e"), nullptr, kFrameRowsNotRawText},
      {"%lg", SolverFrame("lg.ex", wave, "%lg"), nullptr, kFrameRowsNotRawText},
      {"%15.7g", SolverFrame("g15.ex", wave, "%15.7g"), nullptr, kFrameRowsNotRawText},
      {"%8.1e, as long as raw rows", tenthsText, nullptr, kFrameRowsNotRawText},
      {"%4.1f, shorter than raw rows", SolverFrame("f4.ex", tenths, "%4.1f"), nullptr,
       kFrameRowsNotRawText},
      {"raw values and two more bytes", planted("raw_xx.ex", rawBytes + "xx"), nullptr,
       kFrameRowsNotRawText},
      {"raw values and one more byte", planted("raw_x.ex", rawBytes + "\n"), nullptr,
       kFrameRowsNotRawText},
      {"raw values and two CR LF", planted("raw_2crlf.ex", rawBytes + "\r\n\r\n"), nullptr,
       kFrameRowsNotRawText},
      {"a separator that is no CR LF", planted("raw_sep.ex", otherSeparator), nullptr,
       kFrameRowsNotRawText},
      {"raw values cut short", planted("raw_cut.ex", rawBytes.substr(0, rawBytes.size() - 20)),
       nullptr, "when read data file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    COrnavuDoc doc;
    doc.SetPathName(c.path);
    doc.OpenFieldFile();
    EXPECT_EQ(doc.GetError().GetText(), c.error.empty() ? "Error:no" : c.error);
    EXPECT_EQ(doc.RowsNotRaw(), c.error == kFrameRowsNotRawText);
    if (!c.values) {
      EXPECT_FALSE(doc.HoldsFrame());
      EXPECT_EQ(doc.GetFieldData(), nullptr);
      continue;
    }
    ASSERT_TRUE(doc.HoldsFrame());
    ASSERT_EQ(doc.GetNX(), kNX);
    ASSERT_EQ(doc.GetNY(), kNY);
    EXPECT_EQ(doc.GetStepNumber(), 40);
    for (size_t k = 0; k < c.values->size(); ++k)
      EXPECT_EQ(doc.GetFieldData()[k], (*c.values)[k]) << k;
  }
}

// A frame of text after a raw one: the raw frame stays, values and grid,
// and the refusal is known as such; the next raw frame is read.
TEST(TextFrame, TheFrameBeforeStaysAndTheNextRawOneIsRead) {
  const std::vector<double> wave = Grid(Wave);
  const std::string path = SolverFrame("follow.ex", wave, "");
  COrnavuDoc doc;
  doc.SetPathName(path);
  doc.OpenFieldFile();
  ASSERT_FALSE(doc.GetError().IsError()) << doc.GetError().GetText();

  SolverFrame("follow.ex", Grid(Tenths), "%12.5e");
  doc.OpenFieldFile();
  EXPECT_EQ(doc.GetError().GetText(), kFrameRowsNotRawText);
  EXPECT_TRUE(doc.RowsNotRaw());
  ASSERT_TRUE(doc.HoldsFrame());
  EXPECT_EQ(doc.GetFieldData()[3], wave[3]);

  const std::vector<double> next = Grid([](int i, int j) { return -Wave(j, i); });
  SolverFrame("follow.ex", next, "");
  doc.OpenFieldFile();
  EXPECT_FALSE(doc.GetError().IsError()) << doc.GetError().GetText();
  EXPECT_FALSE(doc.RowsNotRaw());
  EXPECT_EQ(doc.GetFieldData()[3], next[3]);
}

}  // namespace
