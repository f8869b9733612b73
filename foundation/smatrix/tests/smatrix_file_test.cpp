// The S-matrix file layout and reader, checked against hand-built byte images.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <complex>
#include <cstring>
#include <filesystem>

#include "foundation/smatrix/smatrix_alloc.h"
#include "foundation/smatrix/smatrix_file_layout.h"
#include "foundation/smatrix/smatrix_file_reader.h"
#include "foundation/smatrix/smatrix_store.h"
#include "foundation/smatrix/tests/smatrix_test_files.h"
#include "foundation/smatrix/tests/smatrix_test_image.h"

using namespace kor;

using smatrix_test::BuildImage;
using smatrix_test::Image;
using smatrix_test::PortEntry;
using smatrix_test::Record;
using C = std::complex<double>;

namespace {

// The value the store writes into every matrix cell of a column not stored yet. The expected
// images below put it wherever a column is still open.
const C kNc(3.4028234663852886e38, 3.4028234663852886e38);

// Builds the byte image the solver itself would write for these records: one port entry holding
// the producer name and the file's path, an index sized to the record count, and the library's
// fixed version and producer texts. Stored files are compared against it byte for byte.
Image SolverImage(const std::string& fileName, const std::vector<Record>& records) {
  return BuildImage({{kSMatrixPortProducerName, fileName}}, records,
                    static_cast<int>(records.size()), kSMatrixVersionText, kSMatrixProducerText);
}

// The frequency as the library's GHz grid stores it: (f x 1e-9) x 1e9.
double GridFrequency(double hz) {
  // Computing both scalings, rather than returning hz, keeps whatever rounding they cause, so a
  // record's expected frequency bytes match what the store writes.
  return hz * 1e-9 * 1e9;
}

}  // namespace

// These lengths are fixed because the header size worked out in the next test adds them as (4 +
// 16), (4 + 50) and (4 + 26).
TEST(SMatrixFile, FixedTextsHaveTheirLengths) {
  EXPECT_EQ(std::strlen(kSMatrixVersionText), 16u);
  EXPECT_EQ(std::strlen(kSMatrixProducerText), 50u);
  EXPECT_EQ(std::strlen(kSMatrixPortProducerName), 26u);
}

TEST(SMatrixFile, FirstColumnIntoNewFileMatchesHandBuiltBytes) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string path = dir + "/worked.s";
  const C v[2] = {{0.25, -0.5}, {0.125, 0.75}};
  ASSERT_EQ(StoreSMatrixColumn(1, path, v, 2.45e9, 2), 0);

  const double f = GridFrequency(2.45e9);
  // Matrices are row-major, so column 1 sits at cells 0 and 2. The unstored column 2, at cells 1
  // and 3, holds kNc.
  const Image expected = SolverImage(path, {{f, {1, 1}, 2, {v[0], kNc, v[1], kNc}}});
  EXPECT_EQ(smatrix_test::ReadBytes(path), expected.bytes);
  // P = 0, L = 7, M = K = 1; the record starts right after the two index blocks.
  const size_t header =
      14 + (4 + 16) + (4 + 50) + (4 + 26) + (4 + 26) + (4 + path.size()) + 2 * (6 + 12);
  // For any path this sum is 188 bytes plus the path's length, and the first index entry must hold
  // exactly that offset.
  EXPECT_EQ(expected.record[0], header);
  // The value 7 is written as two bytes, low byte first, at offset 10.
  EXPECT_EQ(expected.bytes.substr(10, 2), std::string("\x07\x00", 2));

  // A second column at the same frequency fills column 1 in place.
  const C w[2] = {{-1, 2}, {3, -4}};
  ASSERT_EQ(StoreSMatrixColumn(2, path, w, 2.45e9, 2), 0);
  // The file must equal a fresh one-record image byte for byte, so filling a column changes only
  // the kNc cells and nothing else in the header or record.
  EXPECT_EQ(smatrix_test::ReadBytes(path),
            SolverImage(path, {{f, {1, 1}, 2, {v[0], w[0], v[1], w[1]}}}).bytes);

  // A lower new frequency comes first; no temporary file stays behind.
  const C u[2] = {{7, 0}, {0, 7}};
  ASSERT_EQ(StoreSMatrixColumn(1, path, u, 1.5e9, 2), 0);
  // Records are kept in ascending frequency, so the 1.5 GHz record goes before the 2.45 GHz one,
  // and the 2.45 GHz cells come through unchanged.
  const Image two = SolverImage(path, {{GridFrequency(1.5e9), {1, 1}, 2, {u[0], kNc, u[1], kNc}},
                                       {f, {1, 1}, 2, {v[0], w[0], v[1], w[1]}}});
  EXPECT_EQ(smatrix_test::ReadBytes(path), two.bytes);
  EXPECT_EQ(smatrix_test::FileNames(dir), std::vector<std::string>{"worked.s"});
}

// Fields the reader does not rely on are spoiled on purpose, so everything it reports must come
// from the port table, the index and the record bodies.
TEST(SMatrixFile, ReaderTakesFrequenciesAndOffsetsFromTheIndex) {
  const std::string dir = smatrix_test::ScratchDir();
  std::vector<PortEntry> ports(3);
  for (int r = 0; r < 3; ++r) {
    ports[r].first = "port" + std::to_string(r);
    // 259 characters is the longest name the reader accepts; a length of 260 is refused in the
    // header test.
    ports[r].second = std::string(259, static_cast<char>('a' + r));
    ports[r].values[0] = r + 0.5;
    ports[r].values[2] = -r;
  }
  const std::vector<Record> records = {
      {3e9,
       {2, 1},
       3,
       {C(1, 2), C(3, 4), C(5, 6), C(7, 8), C(9, 10), C(11, 12), C(13, 14), C(15, 16), C(17, 18)}},
      {1e9, {}, 1, {C(-1, -2)}}};
  // BuildImage receives 5 here, where SolverImage passes the record count, yet the reader still
  // reports only the two records written.
  Image image = BuildImage(ports, records, 5, "any version text", "any producer");
  image.bytes[3] = '!';                                  // fourth signature byte
  image.bytes[image.versionField + 3] = 'x';             // fourth version byte
  // With the record's own frequency bytes overwritten, the frequencies read back can only have
  // come from the index.
  image.bytes.replace(image.record[0], 8, 8, 'z');       // the record's own frequency field
  image.bytes.replace(image.record[0] + 16, 2, "\n\n");  // its line end
  const std::string path = dir + "/foreign.s";
  smatrix_test::WriteBytes(path, image.bytes);

  SMatrixFileContents file;
  ASSERT_EQ(file.Read(path), 0);
  // portIndexMax is the highest port index, so three ports give 2.
  ASSERT_EQ(file.portIndexMax(), 2);
  EXPECT_STREQ(file.ports()[1].firstName, "port1");
  EXPECT_EQ(std::string(file.ports()[2].secondName), std::string(259, 'c'));
  EXPECT_EQ(file.ports()[2].values[0], 2.5);
  EXPECT_EQ(file.ports()[2].values[2], -2);
  ASSERT_EQ(file.recordCount(), 2);
  EXPECT_EQ(file.frequency(0), 3e9);
  // Records come back in file order, 3 GHz before 1 GHz, not sorted.
  EXPECT_EQ(file.frequency(1), 1e9);
  EXPECT_EQ(file.head(0).inputCount, 2);
  EXPECT_EQ(file.head(0).modeCount[0], 2);
  EXPECT_EQ(file.head(0).modeCount[1], 1);
  EXPECT_EQ(file.head(0).dimension, 3);
  // The 1 GHz record was built with no mode counts, which reads back as zero inputs.
  EXPECT_EQ(file.head(1).inputCount, 0);
  for (int k = 0; k < 9; ++k)
    EXPECT_EQ(file.matrix(0)[k], records[0].matrix[static_cast<size_t>(k)]);
  EXPECT_EQ(file.matrix(1)[0], C(-1, -2));
}

TEST(SMatrixFile, CApiGivesAndFreesTheFourArrays) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string path = dir + "/c.s";
  smatrix_test::WriteBytes(path, SolverImage(path, {{2e9, {1}, 1, {C(0.5, 0.25)}}}).bytes);
  SMatrixPortRecord* ports = nullptr;
  int portIndexMax = -1;
  std::complex<double>** matrices = nullptr;
  SMatrixFrequencyInfo info;
  SMatrixRecordHead* heads = nullptr;
  // Each pointer argument receives an array allocated by the library, and this test releases them
  // all through FreeSMatrixFile.
  ASSERT_EQ(ReadSMatrixFile(path, &ports, &portIndexMax, &matrices, &info, &heads), 0);
  EXPECT_EQ(portIndexMax, 0);
  EXPECT_STREQ(ports[0].secondName, path.c_str());
  ASSERT_EQ(info.count, 1);
  EXPECT_EQ(info.frequencies[0], 2e9);
  // Unit index 3 with factor 1e9 matches the library state, where GetFrequencyUnitName(3) is GHz.
  EXPECT_EQ(info.unitIndex, 3);
  EXPECT_EQ(info.unitFactors[3], 1e9);
  EXPECT_STREQ(info.unitNames[0], "_Hz");
  EXPECT_EQ(heads[0].dimension, 1);
  EXPECT_EQ(matrices[0][0], C(0.5, 0.25));
  // FreeSMatrixFile takes the record count so it can release each matrix. It leaves info with a
  // null frequency array and a count of zero.
  FreeSMatrixFile(ports, portIndexMax, matrices, &info, heads, info.count);
  EXPECT_EQ(info.frequencies, nullptr);
  EXPECT_EQ(info.count, 0);
}

TEST(SMatrixFile, EveryTruncationIsRefusedAndNeverOverwritten) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string path = dir + "/cut.s";
  const std::string whole = SolverImage(path, {{1e9, {1, 1}, 2, {C(1, 0), kNc, C(0, 1), kNc}},
                                               {2e9, {1, 1}, 2, {C(2, 0), kNc, C(0, 2), kNc}}})
                                .bytes;
  smatrix_test::WriteBytes(path, whole);
  SMatrixFileContents file;
  ASSERT_EQ(file.Read(path), 0);
  ASSERT_EQ(file.recordCount(), 2);

  const C v[2] = {C(5, 5), C(6, 6)};
  // The two-record file is cut at every length short of whole, from an empty file to one missing
  // only its last byte.
  for (size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    smatrix_test::WriteBytes(path, whole.substr(0, length));
    // This SMatrixFileContents object read the whole file before, so a failed read must also drop
    // its earlier records.
    EXPECT_NE(file.Read(path), 0);
    EXPECT_EQ(file.recordCount(), 0);
    if (length == 0) continue;  // an empty file is replaced, tested with the store
    // A store answers -2, the code for a file that is not an S-matrix file, and the prefix must
    // stay on disk unchanged.
    EXPECT_EQ(StoreSMatrixColumn(1, path, v, 3e9, 2), -2);
    EXPECT_EQ(smatrix_test::ReadBytes(path), whole.substr(0, length));
  }
}

TEST(SMatrixFile, CorruptedHeadersAreRefused) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string path = dir + "/bad.s";
  const Image good = SolverImage(path, {{1e9, {1, 1}, 2, {C(1, 0), C(2, 0), C(3, 0), C(4, 0)}}});
  const size_t rec = good.record[0];
  // Encodes a 16-bit value low byte first. i32 writes two such halves, low half first, so i32(-1)
  // gives four 0xff bytes.
  auto i16 = [](int v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  };
  auto i32 = [&](int64_t v) {
    return i16(static_cast<int>(v & 0xffff)) + i16(static_cast<int>((v >> 16) & 0xffff));
  };
  struct Case {
    const char* what;
    size_t at;
    std::string bytes;
    int expected;
  };
  // Damage to the signature or version gives -2, the same code as a missing file. Any count,
  // length, offset or dimension out of range gives -1. Dimension 255 passes the range check, but
  // this record holds far fewer bytes than 255 x 255 values.
  const std::vector<Case> cases = {
      {"other letters", 0, "SMX", -2},
      {"lower case", 0, "smt", -2},
      {"version 101", good.versionField, "101", -2},
      {"version 099", good.versionField, "099", -2},
      {"version not a number", good.versionField, "abc", -2},
      {"negative version line", 14, i16(-1), -1},
      {"version line past the end", 14, i16(30000), -1},
      {"port count 3", good.portTable + 2, i16(3), -1},
      {"port count -1", good.portTable + 2, i16(-1), -1},
      {"name of 260", good.firstName, i16(260), -1},
      {"negative name length", good.firstName, i16(-5), -1},
      {"more records than index entries", good.index + 2, i16(2), -1},
      {"record count 65535", good.index + 2, i16(-1), -1},
      {"negative offset", good.index + 12, i32(-1), -1},
      {"offset at the end", good.index + 12, i32(static_cast<int64_t>(good.bytes.size())), -1},
      {"offset far beyond", good.index + 12, i32(0x7fffffff), -1},
      {"21 inputs", rec + 8, i16(21), -1},
      {"negative inputs", rec + 8, i16(-1), -1},
      {"dimension 0", rec + 14, i16(0), -1},
      {"dimension 256", rec + 14, i16(256), -1},
      {"dimension beyond the data", rec + 14, i16(255), -1},
      {"negative dimension", rec + 14, i16(-3), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good.bytes;
    bytes.replace(c.at, c.bytes.size(), c.bytes);
    smatrix_test::WriteBytes(path, bytes);
    SMatrixFileContents file;
    EXPECT_EQ(file.Read(path), c.expected);
    // Whatever the failure, no records stay in the object.
    EXPECT_EQ(file.recordCount(), 0);
  }
  SMatrixFileContents file;
  EXPECT_EQ(file.Read(dir + "/missing.s"), -2);
  // The version check accepts 102 and 205 while refusing 099, 101 and letters.
  for (const char* version : {"102", "205"}) {
    std::string bytes = good.bytes;
    bytes.replace(good.versionField, 3, version);
    smatrix_test::WriteBytes(path, bytes);
    EXPECT_EQ(file.Read(path), 0) << version;
  }
}

TEST(SMatrixFile, ARunOutOfMemoryIsAFailureAtEveryAllocation) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string path = dir + "/mem.s";
  const std::vector<Record> records = {
      {1e9, {1}, 1, {C(1, 0)}}, {2e9, {1}, 1, {C(2, 0)}}, {3e9, {1}, 1, {C(3, 0)}}};
  smatrix_test::WriteBytes(path, SolverImage(path, records).bytes);
  // Port table, two names, three index arrays, three matrices.
  const int allocations = 1 + 2 + 3 + 3;
  const C v[1] = {C(9, 9)};
  // k runs over every allocation plus one more. Below 9 the read must fail, and at 9 it completes,
  // so the argument is the number of allocations allowed to succeed; -1 lifts the limit.
  for (int k = 0; k <= allocations; ++k) {
    SCOPED_TRACE(k);
    SMatrixFileContents file;
    SmtFailAllocationAfterForTest(k);
    const int result = file.Read(path);
    // The limit is lifted right after the read, so it covers only the read's allocations and not
    // the checks that follow.
    SmtFailAllocationAfterForTest(-1);
    if (k < allocations) {
      EXPECT_NE(result, 0);
      EXPECT_EQ(file.recordCount(), 0);
      // A store that meets the same shortage keeps the file.
      SmtFailAllocationAfterForTest(k);
      // Under the same limit the store must report failure. The last read below, which finds the
      // three old records plus the new one, shows nothing was lost.
      EXPECT_NE(StoreSMatrixColumn(1, path, v, 4e9, 1), 0);
      SmtFailAllocationAfterForTest(-1);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(file.recordCount(), 3);
    }
  }
  // With no limit set, the new 4 GHz record joins the three, giving four.
  ASSERT_EQ(StoreSMatrixColumn(1, path, v, 4e9, 1), 0);
  SMatrixFileContents file;
  ASSERT_EQ(file.Read(path), 0);
  EXPECT_EQ(file.recordCount(), 4);
}

// A crafted file whose index entries all point at one record of order 255
// (1 MB): each entry would get its own copy of the matrix, 100 MB for these
// 100 entries and 5.6 GB for the 5,461 an index can hold. The read is
// refused, having allocated no more than the file holds.
TEST(SMatrixFile, IndexEntriesSharingOneRecordAreRefusedWithinTheFilesSize) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string path = dir + "/shared.s";
  // A 255 x 255 matrix of complex doubles takes 65,025 x 16 = 1,040,400 bytes, the 1 MB the
  // comment above speaks of.
  const int order = 255;
  const std::string bytes = smatrix_test::SharedRecordImage(kSMatrixPortProducerName, order, 100);
  smatrix_test::WriteBytes(path, bytes);

  // The change in the library's allocation counter across the read measures what the read
  // allocated.
  const uint64_t before = SmtBytesAllocatedForTest();
  SMatrixFileContents file;
  EXPECT_EQ(file.Read(path), -1);
  EXPECT_EQ(file.recordCount(), 0);
  // The one matrix the file holds, and the index's and port table's arrays.
  EXPECT_LE(SmtBytesAllocatedForTest() - before, 2 * bytes.size());

  // The same record named by one entry is read.
  smatrix_test::WriteBytes(path,
                           smatrix_test::SharedRecordImage(kSMatrixPortProducerName, order, 1));
  ASSERT_EQ(file.Read(path), 0);
  ASSERT_EQ(file.recordCount(), 1);
  // Cell 65,024 is the last cell of the 255 x 255 matrix.
  EXPECT_EQ(file.matrix(0)[order * order - 1], C(0.5, 0));
}

// A folder, socket or FIFO that nobody reads at the .s name (or at the end
// of its link) is refused with the reason, and stays as it is.
TEST(SMatrixFile, ANameThatIsNoRegularFileIsRefusedWithTheReason) {
  namespace fs = std::filesystem;
  const std::string dir = smatrix_test::ScratchDir() + "/refused_kinds";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::create_directory(dir + "/folder.s");
  ASSERT_EQ(mkfifo((dir + "/fifo.s").c_str(), 0600), 0);
  fs::create_symlink(dir + "/fifo.s", dir + "/link.s");
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir + "/socket.s";
  // sun_path has a fixed size, so a scratch directory too deep for it skips the socket case
  // instead of failing.
  const bool socketMade = socketPath.size() < sizeof address.sun_path;
  if (socketMade) {
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  const std::complex<double> v[2] = {{0.5, 0.1}, {0.2, -0.3}};
  for (const char* name : {"folder.s", "fifo.s", "link.s", "socket.s"}) {
    SCOPED_TRACE(name);
    if (!socketMade && std::string(name) == "socket.s") continue;
    const std::string path = dir + "/" + name;
    struct stat before {};
    // lstat looks at the link itself, not the FIFO it points to. An equal inode and mode
    // afterwards show the entry was neither replaced nor changed in kind.
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    std::string failure;
    EXPECT_NE(StoreSMatrixColumn(1, path, v, 2.45e9, 2, &failure), 0);
    EXPECT_EQ(failure, "not a regular file");
    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
  }
  close(sock);
}
