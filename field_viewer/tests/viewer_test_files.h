#pragma once
// Field frames and topology files written byte by byte by the tests, after
// the file layouts and independent of the solver's writers.

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace viewer_test {

static_assert(std::endian::native == std::endian::little, "the files hold little-endian values");

// ctest runs every test as its own process, side by side: each test gets
// its own file names.
inline std::string ScratchPath(const std::string& name) {
  std::string prefix;
  if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
    prefix = std::string(test->test_suite_name()) + "_" + test->name() + "_";
  for (char& c : prefix)
    if (c == '/') c = '_';  // parameterised names hold a slash
  return std::string(KOR_TEST_TMP_DIR) + "/" + prefix + name;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::remove(path.c_str());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline std::string DoubleBytes(double v) {
  char b[8];
  std::memcpy(b, &v, 8);
  return std::string(b, 8);
}

inline std::string FloatBytes(float v) {
  char b[4];
  std::memcpy(b, &v, 4);
  return std::string(b, 4);
}

// The header lines of a field frame, as texts.
struct FieldHeaderLines {
  std::string signature = "#KOR_GraphicsOutputFieldFile FormVer2.0 2000 ";
  std::string nT = "17";
  std::string time = "2.5e-10";
  std::string delta = "0.001";
  std::string xMin = "0";
  std::string yMin = "0";
  std::string accuracy = "8";
  std::string longUnit = "mm 0.001";
  std::string timeUnit = "ns 1e-09";
  std::string nX = "2";
  std::string nY = "2";
};

inline std::string FieldHeader(const FieldHeaderLines& h) {
  return h.signature + "\r\n#KORGROFLD_nT " + h.nT + "\r\n#KORGROFLD_Time " + h.time +
         "\r\n#KORGROFLD_Delta " + h.delta + "\r\n#KORGROFLD_Xmin " + h.xMin +
         "\r\n#KORGROFLD_Ymin " + h.yMin + "\r\n#KORGROFLD_Accuracy " + h.accuracy +
         "\r\n#KORGROFLD_LongUnit " + h.longUnit + "\r\n#KORGROFLD_TimeUnit " + h.timeUnit +
         "\r\n#KORGROFLD_nX " + h.nX + "\r\n#KORGROFLD_nY " + h.nY;
}

// nY rows, each a CR LF and nX values of `accuracy` bytes; value(i, j) of
// column i, row j.
inline std::string GridRows(int nX, int nY, int accuracy,
                            const std::function<double(int, int)>& value) {
  std::string bytes;
  for (int j = 0; j < nY; ++j) {
    bytes += "\r\n";
    for (int i = 0; i < nX; ++i) {
      bytes +=
          accuracy == 4 ? FloatBytes(static_cast<float>(value(i, j))) : DoubleBytes(value(i, j));
    }
  }
  return bytes;
}

// A test pattern whose every value tells its place.
inline double Pattern(int i, int j) {
  return 100.0 * j + i + 0.25;
}

// One block of a block-list text: five text lines and the numbers line
// "x0 second first y0 fourth third number memoryUse type pointCount".
struct BlockText {
  std::string keyword;
  std::string material;
  std::string numbers;
  std::vector<std::string> points;
};

inline std::string BlockListText(const std::vector<BlockText>& blocks) {
  std::string text = "#BlockListBegin\n";
  for (const BlockText& b : blocks) {
    text += b.keyword + "\n" + b.material + "\n\n\n\n" + b.numbers + "\n";
    for (const std::string& p : b.points) text += p + "\n";
  }
  return text + "#BlockListEnd";
}

// The text part of a topology file up to the nY line (no line end after it).
inline std::string TopologyHeader(const std::string& blockList, const std::string& nX,
                                  const std::string& nY, const std::string& delta = "0.001",
                                  const std::string& xMin = "-0.002",
                                  const std::string& yMin = "0.003") {
  return "#KOR_TopologyOutputFile FormVer2.0 2000\r\n" + blockList + "\r\n#KORGROFLD_nT 0\r\n" +
         "#KORGROFLD_Time 1e-12\r\n#KORGROFLD_Delta " + delta + "\r\n#KORGROFLD_Xmin " + xMin +
         "\r\n#KORGROFLD_Ymin " + yMin + "\r\n#KORGROFLD_nX " + nX + "\r\n#KORGROFLD_nY " + nY;
}

}  // namespace viewer_test
