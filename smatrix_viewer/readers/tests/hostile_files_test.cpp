// Damaged and hostile files through all three readers: every read ends with
// a consistent result (run under the address and undefined-behaviour
// sanitizers), never a crash or a read past a buffer.

#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/smatrix/smatrix_alloc.h"
#include "smatrix_viewer/readers/smatrix_graph.h"
#include "smatrix_viewer/readers/tests/reader_test_files.h"

using namespace kor;

namespace {

using reader_test::MakeRecord;

void ExpectConsistent(const SMatrixGraph& graph, const std::string& what) {
  if (graph.count >= 1) {
    EXPECT_EQ(graph.frequenciesHz.size(), static_cast<size_t>(graph.count)) << what;
    EXPECT_EQ(graph.values.size(), static_cast<size_t>(graph.count)) << what;
  } else {
    EXPECT_TRUE(graph.frequenciesHz.empty() && graph.values.empty()) << what;
  }
}

const SMatrixElement kElements[] = {{1, 1, 1, 1}, {2, 2, 1, 1}, {0, 0, 9, 9}, {-5, 40000, 20, 1}};

void ReadWithEveryElement(const std::string& path, const std::string& what) {
  for (const SMatrixElement& start : kElements) {
    SMatrixElement element = start;
    ExpectConsistent(ReadSMatrixGraph(element, path), what);
  }
}

std::string ValidImage() {
  return reader_test::BinaryImage({MakeRecord(1e9, {1, 2}, 3, 1), MakeRecord(2e9, {1, 1}, 2, 2)});
}

TEST(HostileFiles, EveryCutOfABinaryFile) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string image = ValidImage();
  for (size_t length = 0; length < image.size(); ++length) {
    const std::string path = reader_test::WriteFile(dir, "cut.s", image.substr(0, length));
    ReadWithEveryElement(path, "cut at " + std::to_string(length));
  }
}

TEST(HostileFiles, EveryByteOfABinaryFileDamaged) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string image = ValidImage();
  for (size_t at = 0; at < image.size(); ++at) {
    for (unsigned char byte : {0x00, 0x7f, 0x80, 0xff}) {
      std::string damaged = image;
      damaged[at] = static_cast<char>(byte);
      const std::string path = reader_test::WriteFile(dir, "damaged.s", damaged);
      ReadWithEveryElement(path, "byte " + std::to_string(at) + " = " + std::to_string(byte));
    }
  }
}

TEST(HostileFiles, RecordHeadsThatDoNotDescribeTheirMatrix) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::vector<std::vector<smatrix_test::Record>> files = {
      {MakeRecord(1e9, {-1, 2}, 2, 1)},
      {MakeRecord(1e9, {1, -32768}, 2, 1)},
      {MakeRecord(1e9, std::vector<int>(20, 32767), 255, 1)},
      {MakeRecord(1e9, {32767, 32767}, 3, 1)},
      {MakeRecord(1e9, {1, 1}, 2, 1), MakeRecord(2e9, {1}, 1, 2)},
  };
  for (size_t k = 0; k < files.size(); ++k) {
    const std::string path =
        reader_test::WriteFile(dir, "heads.s", reader_test::BinaryImage(files[k]));
    ReadWithEveryElement(path, "file " + std::to_string(k));
  }
}

// A file whose 5,461 index entries point at one record of order 255 made
// the viewer hold 5.6 GB at every reload; 100 such entries are refused as
// a damaged file, with no more memory taken than the file holds.
TEST(HostileFiles, IndexEntriesSharingOneRecord) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string bytes = smatrix_test::SharedRecordImage("KORSIG signal viewer tool ", 255, 100);
  const std::string path = reader_test::WriteFile(dir, "shared.s", bytes);
  const uint64_t before = SmtBytesAllocatedForTest();
  SMatrixElement element{1, 1, 1, 1};
  const SMatrixGraph graph = ReadSMatrixGraph(element, path);
  // The one matrix the file holds, and the index's and port table's arrays.
  EXPECT_LE(SmtBytesAllocatedForTest() - before, 2 * bytes.size());
  EXPECT_LT(graph.count, 1);
  EXPECT_TRUE(graph.frequenciesHz.empty());
}

// Texts built from the pieces the text readers look for, in an order a
// fixed sequence chooses, with blanks, line ends, NUL bytes and long runs.
std::string HostileText(uint32_t seed) {
  static const char* const kPieces[] = {"-> P",
                                        "M",
                                        "1",
                                        "2",
                                        "-7",
                                        "99999999999",
                                        " ",
                                        "\n",
                                        "\r\n",
                                        "\t",
                                        "!END EXCITATION_MAPS",
                                        "WavePort",
                                        "):Mode(",
                                        "0.5",
                                        "1e308",
                                        "-inf",
                                        "nan",
                                        "1e",
                                        "0x1p3",
                                        ";",
                                        "*",
                                        "{",
                                        "\f",
                                        "e+"};
  std::string text;
  uint32_t state = seed * 2654435761u + 1;
  const int pieces = 20 + static_cast<int>(seed % 200);
  for (int k = 0; k < pieces; ++k) {
    state = state * 1664525u + 1013904223u;
    const uint32_t choice = state >> 8;
    if (choice % 53 == 0) {
      text += std::string(1, '\0');
    } else if (choice % 61 == 0) {
      text += std::string(5000 + choice % 5000, choice % 2 ? '7' : ' ');
    } else {
      text += kPieces[choice % (sizeof kPieces / sizeof kPieces[0])];
    }
  }
  return text;
}

TEST(HostileFiles, TextsMadeOfTheReadersOwnWords) {
  const std::string dir = smatrix_test::ScratchDir();
  for (uint32_t seed = 0; seed < 400; ++seed) {
    const std::string path = reader_test::WriteFile(dir, "text.txt", HostileText(seed));
    ReadWithEveryElement(path, "seed " + std::to_string(seed));
  }
}

TEST(HostileFiles, ManyDeclaredPortModesWithoutData) {
  // 3000 port-modes ask for nine million pairs a record; the record is cut
  // at its first pair, and so is the graph.
  std::string excitation;
  for (int k = 1; k <= 3000; ++k) excitation += "-> P" + std::to_string(k) + " M1\n";
  excitation += "!END EXCITATION_MAPS\n1 0.5 0\n";
  std::string wavePort;
  for (int k = 1; k <= 3000; ++k) wavePort += "WavePort" + std::to_string(k) + "):Mode(1) ";
  wavePort += "\nx\n1 0.5 0\n";
  const std::string dir = smatrix_test::ScratchDir();
  for (const std::string& text : {excitation, wavePort}) {
    SMatrixElement element{1, 1, 1, 1};
    const SMatrixGraph graph =
        ReadSMatrixGraph(element, reader_test::WriteFile(dir, "many.txt", text));
    EXPECT_EQ(graph.count, -1);
  }
}

}  // namespace
