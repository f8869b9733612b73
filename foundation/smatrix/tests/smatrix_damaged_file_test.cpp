// Storing a column into a damaged S-matrix file: the store either keeps
// every record the file held or refuses and leaves the file as it was.
// Files the solver writes, whatever their size or history, still merge.

#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/smatrix/smatrix_file_reader.h"
#include "foundation/smatrix/smatrix_file_whole.h"
#include "foundation/smatrix/smatrix_merge.h"
#include "foundation/smatrix/smatrix_store.h"
#include "foundation/smatrix/tests/smatrix_test_files.h"

using namespace kor;

using C = std::complex<double>;

namespace {

constexpr double kFrequencies[4] = {1e9, 2e9, 3e9, 4e9};
constexpr double kNewFrequency = 2.5e9;

// Frequency -> matrix of a file as the reader takes it; empty when it does
// not read.
std::map<double, std::vector<C>> Records(const std::string& path) {
  SMatrixFileContents file;
  std::map<double, std::vector<C>> records;
  if (file.Read(path) != 0) return records;
  for (int j = 0; j < file.recordCount(); ++j) {
    const int d = file.head(j).dimension;
    records[file.frequency(j)] = std::vector<C>(file.matrix(j), file.matrix(j) + d * d);
  }
  return records;
}

// Both columns of a two-port matrix at four frequencies, stored as the
// solver stores them.
std::string FourFrequencyFile(const std::string& path) {
  for (int k = 0; k < 4; ++k)
    for (int column = 1; column <= 2; ++column) {
      const C values[2] = {C(0.1 * k, column), C(-0.5, 0.25 * k + column)};
      EXPECT_EQ(StoreSMatrixColumn(column, path, values, kFrequencies[k], 2), 0);
    }
  return smatrix_test::ReadBytes(path);
}

// The file's lines as a text tool sees them: each up to and with its CR LF.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    end = end == std::string::npos ? bytes.size() : end + 2;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line;
  return bytes;
}

struct Mutation {
  std::string what;
  std::string bytes;
};

// Repeated, cut and swapped lines; repeated, cut and swapped numbers (the
// 2- and 8-byte fields at every even offset).
std::vector<Mutation> Mutations(const std::string& good) {
  std::vector<Mutation> mutations;
  const std::vector<std::string> lines = Lines(good);
  for (size_t i = 0; i < lines.size(); ++i) {
    for (int copies = 1; copies <= 3; ++copies) {
      std::vector<std::string> repeated = lines;
      repeated.insert(repeated.begin() + static_cast<std::ptrdiff_t>(i), copies, lines[i]);
      mutations.push_back(
          {"line " + std::to_string(i) + " repeated " + std::to_string(copies) + " times",
           Joined(repeated)});
    }
    std::vector<std::string> cut = lines;
    cut.erase(cut.begin() + static_cast<std::ptrdiff_t>(i));
    mutations.push_back({"line " + std::to_string(i) + " cut", Joined(cut)});
    for (size_t k = i + 1; k < lines.size(); ++k) {
      std::vector<std::string> swapped = lines;
      std::swap(swapped[i], swapped[k]);
      if (swapped != lines)
        mutations.push_back(
            {"lines " + std::to_string(i) + " and " + std::to_string(k) + " swapped",
             Joined(swapped)});
    }
  }
  for (size_t at = 0; at + 8 <= good.size(); at += 2) {
    const std::string place = " at " + std::to_string(at);
    for (size_t size : {2, 8}) {
      std::string repeated = good;
      repeated.insert(at, good.substr(at, size));
      mutations.push_back({std::to_string(size) + " bytes repeated" + place, repeated});
      std::string cut = good;
      cut.erase(at, size);
      mutations.push_back({std::to_string(size) + " bytes cut" + place, cut});
      if (at + 2 * size <= good.size()) {
        std::string swapped = good;
        std::swap_ranges(swapped.begin() + static_cast<std::ptrdiff_t>(at),
                         swapped.begin() + static_cast<std::ptrdiff_t>(at + size),
                         swapped.begin() + static_cast<std::ptrdiff_t>(at + size));
        if (swapped != good)
          mutations.push_back({std::to_string(size) + " bytes swapped" + place, swapped});
      }
    }
  }
  return mutations;
}

}  // namespace

// The port table line of a four-frequency file repeated three times made
// the file read as empty (the copies taken for the names and an index of
// no records): a store replaced its four records by its one.
TEST(SMatrixDamagedFile, RepeatedPortTableLineIsRefusedAndKept) {
  const std::string path = smatrix_test::ScratchDir() + "/four.s";
  const std::string good = FourFrequencyFile(path);
  ASSERT_EQ(Records(path).size(), 4u);
  const std::vector<std::string> lines = Lines(good);
  // Signature line, count line, version, producer, then the 30-byte port table.
  ASSERT_EQ(lines[4].size(), 30u);
  std::vector<std::string> damaged = lines;
  damaged.insert(damaged.begin() + 4, 3, lines[4]);
  const std::string bytes = Joined(damaged);
  smatrix_test::WriteBytes(path, bytes);
  // Taken for the two names and an index of no records, it reads as empty.
  EXPECT_EQ(Records(path).size(), 0u);
  SMatrixFileContents contents;
  EXPECT_EQ(contents.Read(path), 0);
  const C values[2] = {C(1, 0), C(0, 1)};
  std::string failure;
  EXPECT_EQ(StoreSMatrixColumn(1, path, values, kNewFrequency, 2, &failure), -2);
  EXPECT_EQ(failure, "not an S-matrix file");
  EXPECT_TRUE(smatrix_test::ReadBytes(path) == bytes);
  EXPECT_EQ(MergeSMatrixFiles(path, path), -2);
  EXPECT_TRUE(smatrix_test::ReadBytes(path) == bytes);
}

// Every mutation of a four-frequency file: a store at a new frequency (the
// merge) and at one of the file's own (the rewrite in place) keeps every
// record the file held, or refuses and leaves the file byte for byte.
TEST(SMatrixDamagedFile, EachStoreKeepsEveryRecordOrRefuses) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string path = dir + "/four.s";
  const std::string good = FourFrequencyFile(path);
  const std::map<double, std::vector<C>> original = Records(path);
  ASSERT_EQ(original.size(), 4u);
  const C values[2] = {C(7, 0), C(0, 7)};
  int refused = 0, kept = 0;
  for (const Mutation& m : Mutations(good)) {
    for (double frequency : {kNewFrequency, kFrequencies[2]}) {
      SCOPED_TRACE(m.what + (frequency == kNewFrequency ? ", merge" : ", in place"));
      smatrix_test::WriteBytes(path, m.bytes);
      const std::map<double, std::vector<C>> before = Records(path);
      if (StoreSMatrixColumn(2, path, values, frequency, 2) != 0) {
        ++refused;
        ASSERT_TRUE(smatrix_test::ReadBytes(path) == m.bytes);
        continue;
      }
      ++kept;
      const std::map<double, std::vector<C>> after = Records(path);
      // Every record of the undamaged file is there, and every record read
      // from the damaged one, apart from the column just stored.
      for (const auto& record : original) ASSERT_EQ(after.count(record.first), 1u) << record.first;
      for (const auto& [f, matrix] : before) {
        ASSERT_EQ(after.count(f), 1u) << f;
        const std::vector<C>& now = after.at(f);
        ASSERT_EQ(now.size(), matrix.size());
        for (size_t k = 0; k < matrix.size(); ++k) {
          const bool stored = f == frequency && k % 2 == 1;  // column 2 of a 2 x 2 matrix
          ASSERT_TRUE(stored || now[k] == matrix[k]) << f << " " << k;
        }
      }
      ASSERT_EQ(after.size(), before.size() + (before.count(frequency) ? 0 : 1));
    }
  }
  // Both outcomes occur: the table holds harmless changes (matrix values,
  // texts) as well as damage.
  EXPECT_GT(refused, 0);
  EXPECT_GT(kept, 0);
}

// What the solver writes merges, whatever the ports, the number of
// frequencies, the order they came in, or the bytes of its name.
TEST(SMatrixDamagedFile, FilesTheSolverWritesStayWhole) {
  const std::string dir = smatrix_test::ScratchDir();
  struct Case {
    const char* name;
    int ports;
    int frequencies;
  } cases[] = {
      {"one.s", 1, 1},
      {"line\r\nbreak.s", 2, 5},
      {"twenty.s", 20, 3},
      {"many.s", 1, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name;
    std::vector<C> values(static_cast<size_t>(c.ports), C(0.5, -0.5));
    for (int k = 0; k < c.frequencies; ++k) {
      // Frequencies out of order, so that merges insert before, between and after.
      const double frequency = 1e9 + ((k * 37) % c.frequencies) * 1e7;
      for (int column = 1; column <= c.ports; ++column)
        ASSERT_EQ(StoreSMatrixColumn(column, path, values.data(), frequency, c.ports), 0)
            << k << " " << column;
      ASSERT_TRUE(IsWholeSMatrixFile(path)) << k;
    }
    EXPECT_EQ(Records(path).size(), static_cast<size_t>(c.frequencies));
  }
}
