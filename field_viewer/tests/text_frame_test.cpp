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
      // Raw rows with bytes they do not account for: no text.
      {"raw values and two more bytes", planted("raw_xx.ex", rawBytes + "xx"), nullptr,
       "bad data file: nX = 7, nY = 5, accuracy 8 need 288 bytes after the header, the file has "
       "290"},
      {"raw values and one more byte", planted("raw_x.ex", rawBytes + "\n"), nullptr,
       "bad data file: nX = 7, nY = 5, accuracy 8 need 288 bytes after the header, the file has "
       "289"},
      {"raw values and two CR LF", planted("raw_2crlf.ex", rawBytes + "\r\n\r\n"), nullptr,
       "bad data file: nX = 7, nY = 5, accuracy 8 need 288 bytes after the header, the file has "
       "292"},
      {"a separator that is no CR LF", planted("raw_sep.ex", otherSeparator), nullptr,
       "bad data file: the rows of nX = 7 values are not separated by CR LF"},
      {"raw values cut short", planted("raw_cut.ex", rawBytes.substr(0, rawBytes.size() - 20)),
       nullptr,
       "bad data file: nX = 7, nY = 5, accuracy 8 need 288 bytes after the header, the file has "
       "268"},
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

// The frame's bytes with the header's nX or nY line giving value instead.
std::string WithSize(std::string bytes, const std::string& tag, int value) {
  const size_t at = bytes.find(tag);
  const size_t end = bytes.find("\r\n", at);
  return bytes.replace(at, end - at, tag + std::to_string(value));
}

// A raw frame whose header gives another grid than its rows hold is told
// with the bytes that grid needs and the bytes there are; the text-format
// refusal is kept for rows of text. The sizes are counted by hand: 7 x 5
// values of 8 bytes and 4 CR LF between the rows make 288 bytes after the
// header's last line.
TEST(TextFrame, AGridThatIsNotTheRowsThereIsToldByItsSizes) {
  const std::vector<double> wave = Grid(Wave);
  const std::string raw = SolverFrame("good.ex", wave, "");
  const std::string rawBytes = Bytes(raw);
  const auto planted = [&](const char* name, const std::string& bytes) {
    const std::string path = viewer_test::ScratchPath(name);
    viewer_test::WriteBytes(path, bytes);
    return path;
  };
  const auto misfit = [](const char* sizes, const char* needed, const char* held) {
    return std::string("bad data file: ") + sizes + " need " + needed +
           " bytes after the header, the file has " + held;
  };
  struct Case {
    const char* what;
    std::string path;
    std::string error;  // empty: read
  };
  const Case cases[] = {
      {"a good frame", raw, ""},
      {"nX 100000 in a small file",
       planted("nx_huge.ex", WithSize(rawBytes, "#KORGROFLD_nX ", 100000)),
       misfit("nX = 100000, nY = 5, accuracy 8", "4000008", "288")},
      {"nX one too large", planted("nx_8.ex", WithSize(rawBytes, "#KORGROFLD_nX ", 8)),
       misfit("nX = 8, nY = 5, accuracy 8", "328", "288")},
      {"nX one too small", planted("nx_6.ex", WithSize(rawBytes, "#KORGROFLD_nX ", 6)),
       misfit("nX = 6, nY = 5, accuracy 8", "248", "288")},
      {"nY one too large", planted("ny_6.ex", WithSize(rawBytes, "#KORGROFLD_nY ", 6)),
       misfit("nX = 7, nY = 6, accuracy 8", "346", "288")},
      {"nY one too small", planted("ny_4.ex", WithSize(rawBytes, "#KORGROFLD_nY ", 4)),
       misfit("nX = 7, nY = 4, accuracy 8", "230", "288")},
      {"cut in the middle of a row",
       planted("cut_row.ex", rawBytes.substr(0, rawBytes.size() - 20)),
       misfit("nX = 7, nY = 5, accuracy 8", "288", "268")},
      {"ends after the header", planted("cut_header.ex", rawBytes.substr(0, rawBytes.size() - 288)),
       misfit("nX = 7, nY = 5, accuracy 8", "288", "0")},
      {"rows of text, longer", SolverFrame("text_long.ex", wave, "%12.5e"), kFrameRowsNotRawText},
      {"rows of text, shorter", SolverFrame("text_short.ex", Grid(Tenths), "%4.1f"),
       kFrameRowsNotRawText},
      {"rows of text under nX one too large",
       planted("text_nx_8.ex",
               WithSize(Bytes(SolverFrame("text_8.ex", wave, "%lg")), "#KORGROFLD_nX ", 8)),
       kFrameRowsNotRawText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    COrnavuDoc doc;
    doc.SetPathName(c.path);
    doc.OpenFieldFile();
    EXPECT_EQ(doc.GetError().GetText(), c.error.empty() ? "Error:no" : c.error);
    EXPECT_EQ(doc.RowsNotRaw(), c.error == kFrameRowsNotRawText);
    EXPECT_EQ(doc.HoldsFrame(), c.error.empty());
    if (c.error.empty()) {
      ASSERT_EQ(doc.GetNX(), kNX);
      EXPECT_EQ(doc.GetFieldData()[kNX * kNY - 1], wave.back());
    }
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
