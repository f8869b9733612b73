// Storing and merging S-matrix columns: the cases of the store, a write that
// fails, and writers in several threads and processes at once.

#include "foundation/smatrix/smatrix_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <complex>
#include <filesystem>
#include <thread>

#include "foundation/smatrix/smatrix_file_reader.h"
#include "foundation/smatrix/smatrix_library_state.h"
#include "foundation/smatrix/smatrix_merge.h"
#include "foundation/smatrix/tests/smatrix_test_files.h"
#include "platform/atomic_file.h"

using namespace kor;

using C = std::complex<double>;

namespace {

// The same not-computed marker the store leaves in cells of columns never stored.
const C kNc(kSMatrixNotComputed, kSMatrixNotComputed);

// Returns the file's record frequencies in the order the reader gives them. A failed read is
// flagged and yields an empty list.
std::vector<double> Frequencies(const std::string& path) {
  SMatrixFileContents file;
  EXPECT_EQ(file.Read(path), 0);
  std::vector<double> out;
  for (int j = 0; j < file.recordCount(); ++j) out.push_back(file.frequency(j));
  return out;
}

}  // namespace

TEST(SMatrixStore, BadArgumentsTouchNoFile) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string path = dir + "/a.s";
  std::vector<C> v(21, C(1, 1));
  struct Case {
    int column, n;
    double f;
  };
  // Input counts 0 and 21 are refused, as are columns 0 and 3 when there are two inputs and the
  // frequencies 0 and NaN. Each returns -1 before any file is created.
  for (const Case& c : std::vector<Case>{{1, 0, 1e9},
                                         {1, 21, 1e9},
                                         {0, 2, 1e9},
                                         {3, 2, 1e9},
                                         {1, 2, 0.0},
                                         {1, 2, std::numeric_limits<double>::quiet_NaN()}}) {
    EXPECT_EQ(StoreSMatrixColumn(c.column, path, v.data(), c.f, c.n), -1)
        << c.column << " " << c.n << " " << c.f;
  }
  // A null value array is refused the same way.
  EXPECT_EQ(StoreSMatrixColumn(1, path, nullptr, 1e9, 2), -1);
  EXPECT_TRUE(smatrix_test::FileNames(dir).empty());

  ASSERT_EQ(StoreSMatrixColumn(1, path, v.data(), 1e9, 2), 0);
  const std::string before = smatrix_test::ReadBytes(path);
  // A bad argument also leaves an existing file unchanged, not only an absent one.
  EXPECT_EQ(StoreSMatrixColumn(2, path, v.data(), 0.0, 2), -1);
  EXPECT_EQ(smatrix_test::ReadBytes(path), before);
}

TEST(SMatrixStore, ForeignFilesAreKeptAndEmptyOnesReplaced) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string text = dir + "/text.s";
  const std::string empty = dir + "/empty.s";
  smatrix_test::WriteBytes(text, "S-parameters\r\n1 2 3\r\n");
  smatrix_test::WriteBytes(empty, "");
  const C v[1] = {C(0.5, 0)};
  std::string failure;
  // A text file at the name is refused with -2 and the reason, and its bytes stay as written.
  EXPECT_EQ(StoreSMatrixColumn(1, text, v, 1e9, 1, &failure), -2);
  EXPECT_EQ(failure, "not an S-matrix file");
  EXPECT_EQ(smatrix_test::ReadBytes(text), "S-parameters\r\n1 2 3\r\n");
  // An empty file counts as no file, so the store writes a fresh one holding the single 1 GHz
  // record.
  EXPECT_EQ(StoreSMatrixColumn(1, empty, v, 1e9, 1), 0);
  EXPECT_EQ(Frequencies(empty), std::vector<double>{1e9});
}

TEST(SMatrixStore, RecordOfOtherInputCountIsRefusedOrReplaced) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string path = dir + "/m.s";
  const C two[2] = {C(1, 0), C(2, 0)};
  const C three[3] = {C(4, 0), C(5, 0), C(6, 0)};
  ASSERT_EQ(StoreSMatrixColumn(1, path, two, 2.45e9, 2), 0);
  const std::string before = smatrix_test::ReadBytes(path);
  // Storing column 1 with three inputs at a frequency whose record has two is refused with -1, and
  // the file stays as it was.
  EXPECT_EQ(StoreSMatrixColumn(1, path, three, 2.45e9, 3), -1);
  EXPECT_EQ(smatrix_test::ReadBytes(path), before);

  // Column 3 does not match a record of two inputs: the merge replaces it.
  ASSERT_EQ(StoreSMatrixColumn(3, path, three, 2.45e9, 3), 0);
  SMatrixFileContents file;
  ASSERT_EQ(file.Read(path), 0);
  ASSERT_EQ(file.recordCount(), 1);
  ASSERT_EQ(file.head(0).dimension, 3);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(file.matrix(0)[row * 3 + 2], three[row]);
    // Column 1 was never stored in the replacement record, so the old two-input values are gone
    // and its cells hold kNc.
    EXPECT_EQ(file.matrix(0)[row * 3 + 0], kNc);
  }
}

TEST(SMatrixStore, NinetyNineRecordsTakeNoNewFrequency) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string path = dir + "/full.s";
  const C v[1] = {C(1, 0)};
  // Frequencies from 1e8 to 9.9e9, in steps of 1e8, fill the file to 99 records.
  for (int k = 1; k <= 99; ++k) ASSERT_EQ(StoreSMatrixColumn(1, path, v, k * 1e8, 1), 0) << k;
  const std::string before = smatrix_test::ReadBytes(path);
  std::string failure;
  // A 100th frequency is refused with -1 and the reason.
  EXPECT_EQ(StoreSMatrixColumn(1, path, v, 1e11, 1, &failure), -1);
  EXPECT_EQ(failure, "already holds 99 frequencies");
  EXPECT_EQ(smatrix_test::ReadBytes(path), before);
  const C w[1] = {C(0, 2)};
  // 5e8 is the fifth frequency already held, so its record at index 4 is filled in place and the
  // count stays at 99.
  EXPECT_EQ(StoreSMatrixColumn(1, path, w, 5e8, 1), 0);
  SMatrixFileContents file;
  ASSERT_EQ(file.Read(path), 0);
  ASSERT_EQ(file.recordCount(), 99);
  EXPECT_EQ(file.matrix(4)[0], C(0, 2));
  for (int j = 1; j < 99; ++j) EXPECT_LT(file.frequency(j - 1), file.frequency(j));
}

TEST(SMatrixStore, LongFileNameIsStoredSoThatTheFileReadsBack) {
  // A 200-character directory and a 102-character file name make the path longer than the 259
  // characters a name field takes.
  const std::string dir = smatrix_test::ScratchDir() + "/" + std::string(200, 'd');
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/" + std::string(100, 'n') + ".s";
  ASSERT_GT(path.size(), 259u);
  const C v[1] = {C(1, 0)};
  ASSERT_EQ(StoreSMatrixColumn(1, path, v, 1e9, 1), 0);
  SMatrixFileContents file;
  ASSERT_EQ(file.Read(path), 0);
  // Only the last 259 characters of the path are stored, the part that ends with the file name.
  EXPECT_EQ(std::string(file.ports()[0].secondName), path.substr(path.size() - 259));
  // A second store must read that shortened entry back and still merge in a new frequency.
  ASSERT_EQ(StoreSMatrixColumn(1, path, v, 2e9, 1), 0);
  EXPECT_EQ(Frequencies(path), (std::vector<double>{1e9, 2e9}));
}

TEST(SMatrixStore, FailedWriteLeavesTheFileByteIdentical) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string path = dir + "/keep.s";
  const C v[2] = {C(1, 0), C(0, 1)};
  ASSERT_EQ(StoreSMatrixColumn(1, path, v, 1e9, 2), 0);
  const std::string before = smatrix_test::ReadBytes(path);
  // In place (same frequency) and by merge (new frequency).
  for (double f : {1e9, 3e9}) {
    // The atomic writer's next commit fails. The store returns -1 with the system's error text,
    // and neither the file nor the directory listing changes.
    platform::AtomicFileWriter::FailNextCommitForTest();
    std::string failure;
    EXPECT_EQ(StoreSMatrixColumn(2, path, v, f, 2, &failure), -1);
    EXPECT_EQ(failure, "Input/output error");
    EXPECT_EQ(smatrix_test::ReadBytes(path), before);
    EXPECT_EQ(smatrix_test::FileNames(dir), std::vector<std::string>{"keep.s"});
  }
  // A new file that cannot be written leaves nothing behind.
  platform::AtomicFileWriter::FailNextCommitForTest();
  // Even a first store into a new name creates nothing when its commit fails.
  EXPECT_EQ(StoreSMatrixColumn(1, dir + "/new.s", v, 1e9, 2), -1);
  EXPECT_EQ(smatrix_test::FileNames(dir), std::vector<std::string>{"keep.s"});
}

TEST(SMatrixStore, MergeReplacesEqualFrequenciesAndSorts) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string first = dir + "/first.s";
  const std::string second = dir + "/second.s";
  const C a[1] = {C(1, 0)};
  const C b[1] = {C(2, 0)};
  ASSERT_EQ(StoreSMatrixColumn(1, first, a, 3e9, 1), 0);
  ASSERT_EQ(StoreSMatrixColumn(1, first, a, 1e9, 1), 0);
  ASSERT_EQ(StoreSMatrixColumn(1, second, b, 2e9, 1), 0);
  ASSERT_EQ(StoreSMatrixColumn(1, second, b, 3e9, 1), 0);
  const std::string before = smatrix_test::ReadBytes(first);
  // An empty second name merges nothing and returns 0, and a missing second file returns -2;
  // neither changes the first file.
  EXPECT_EQ(MergeSMatrixFiles(first, ""), 0);
  EXPECT_EQ(smatrix_test::ReadBytes(first), before);
  EXPECT_EQ(MergeSMatrixFiles(first, dir + "/missing.s"), -2);
  EXPECT_EQ(smatrix_test::ReadBytes(first), before);

  // Both files hold 3 GHz, and the second file's record replaces the first's. Its 2 GHz record
  // goes between the others, and the port entry keeps the first file's path.
  ASSERT_EQ(MergeSMatrixFiles(first, second), 0);
  SMatrixFileContents file;
  ASSERT_EQ(file.Read(first), 0);
  ASSERT_EQ(file.recordCount(), 3);
  EXPECT_EQ(file.frequency(0), 1e9);
  EXPECT_EQ(file.frequency(2), 3e9);
  EXPECT_EQ(file.matrix(0)[0], C(1, 0));
  EXPECT_EQ(file.matrix(1)[0], C(2, 0));
  EXPECT_EQ(file.matrix(2)[0], C(2, 0));
  EXPECT_STREQ(file.ports()[0].secondName, first.c_str());
}

TEST(SMatrixStore, PortTablesMustAgreeForAMerge) {
  SMatrixPortRecord a[3], b[3];
  EXPECT_EQ(ComparePortTables(a, 0, b, 0), 0);
  b[0].values[1] = 1;
  EXPECT_EQ(ComparePortTables(a, 0, b, 0), -1);
  EXPECT_EQ(ComparePortTables(a, 1, b, 0), -1);
  EXPECT_EQ(ComparePortTables(a, 2, b, 2), 0);
  // CompareFrequencies returns -1, 0 or 1 as its first argument is below, equal to or above the
  // second.
  EXPECT_EQ(CompareFrequencies(1, 2), -1);
  EXPECT_EQ(CompareFrequencies(2, 2), 0);
  EXPECT_EQ(CompareFrequencies(3, 2), 1);
}

TEST(SMatrixStore, EightThreadsKeepEveryColumn) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string path = dir + "/threads.s";
  constexpr int kThreads = 8;
  const double frequencies[3] = {2e9, 1e9, 3e9};
  // Each cell gets a distinct value: row 3, column 2 at k = 1 gives (23, 1.5). A column lost or
  // stored in the wrong place therefore shows up in the check.
  auto value = [](int row, int column, int k) { return C(row + 10 * column, k + 0.5); };
  std::vector<std::thread> threads;
  // Filled with 99 so that a store that never ran cannot pass as 0.
  std::vector<int> results(kThreads * 3, 99);
  for (int t = 0; t < kThreads; ++t) {
    // Thread t stores column t + 1 of an 8-input matrix at three frequencies given out of order,
    // so concurrent stores both create records and fill existing ones.
    threads.emplace_back([&, t] {
      for (int k = 0; k < 3; ++k) {
        C column[kThreads];
        for (int row = 0; row < kThreads; ++row) column[row] = value(row, t, k);
        results[static_cast<size_t>(t * 3 + k)] =
            StoreSMatrixColumn(t + 1, path, column, frequencies[k], kThreads);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int r : results) EXPECT_EQ(r, 0);
  SMatrixFileContents file;
  ASSERT_EQ(file.Read(path), 0);
  ASSERT_EQ(file.recordCount(), 3);
  // Reading back in ascending frequency, record j of the file holds the values stored at
  // frequencies[order[j]].
  const int order[3] = {1, 0, 2};  // ascending frequency
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(file.frequency(j), frequencies[order[j]]);
    for (int row = 0; row < kThreads; ++row)
      for (int column = 0; column < kThreads; ++column)
        EXPECT_EQ(file.matrix(j)[row * kThreads + column], value(row, column, order[j]));
  }
}

TEST(SMatrixStore, ProcessesWritingOneFileKeepEveryRecord) {
  const std::string dir = smatrix_test::ScratchDir();
  const std::string path = dir + "/processes.s";
  constexpr int kChildren = 4;
  constexpr int kEach = 6;
  std::vector<pid_t> children;
  for (int c = 0; c < kChildren; ++c) {
    // Child c stores (1 + c + 4k) x 1e8 for k from 0 to 5; child 1, for example, gets 2e8, 6e8 and
    // so on. The four children interleave and together cover 1e8 to 24e8.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failures = 0;
      for (int k = 0; k < kEach; ++k) {
        const C v[1] = {C(c, k)};
        failures += StoreSMatrixColumn(1, path, v, (1 + c + kChildren * k) * 1e8, 1) != 0;
      }
      // _exit hands the failure count back as the exit status and skips the test framework's exit
      // handlers in the child.
      _exit(failures);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::vector<double> frequencies = Frequencies(path);
  ASSERT_EQ(frequencies.size(), static_cast<size_t>(kChildren * kEach));
  // All 24 frequencies are present and sorted, with record j at (j + 1) x 1e8.
  for (size_t j = 0; j < frequencies.size(); ++j) EXPECT_DOUBLE_EQ(frequencies[j], (j + 1) * 1e8);
  // No temporary file from any writer remains.
  EXPECT_EQ(smatrix_test::FileNames(dir), std::vector<std::string>{"processes.s"});
}

TEST(SMatrixLibraryState, FrequencyTableFollowsTheGigahertzGrid) {
  // The lock is held for the whole test because these calls change the library's shared frequency
  // state.
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  // Counts 0, 101 and -1 are refused with -1, while 100 is accepted.
  for (int bad : {0, 101, -1}) EXPECT_EQ(SetFrequencyCount(bad), -1) << bad;
  EXPECT_EQ(SetFrequencyCount(100), 0);
  EXPECT_EQ(GetFrequencyCount(), 100);
  EXPECT_EQ(GetFrequencyUnitIndex(), 3);
  EXPECT_STREQ(GetFrequencyUnitName(3), "GHz");
  EXPECT_EQ(GetFrequencyUnitFactor(1), 1000);
  // A grid starting at 1.5 GHz with steps of 0.25 GHz and three points gives index 2 the value 1.5
  // + 2 x 0.25 = 2 GHz, read back as 2e9 Hz.
  EXPECT_EQ(SetFrequencyGrid(1.5, 0.25, 3), 0);
  EXPECT_EQ(GetFrequencyCount(), 3);
  SetFrequencyIndex(2);
  EXPECT_EQ(GetFrequencyIndex(), 2);
  EXPECT_EQ(GetCurrentFrequency(), 2e9);
  // SetFrequencyAt overwrites entry 2 with 7.0 exactly as given, and the current frequency follows
  // it without scaling.
  SetFrequencyAt(7.0, 2);
  EXPECT_EQ(GetCurrentFrequency(), 7.0);
}
