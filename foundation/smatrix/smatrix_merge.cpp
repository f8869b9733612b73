/*
 * Merges the records of a second S-matrix file into a first one. MergeSMatrixFiles holds the
 * library lock and a cross-process lock on the first file. It reads both files and requires both
 * to be whole. MergeRecordsIntoSMatrixFile checks that the port tables agree, then
 * MergeFrequencyLists combines the record views, and the second file's record wins at an equal
 * frequency. The result is rewritten with the first file's port table. The views borrow the data
 * of both SMatrixFileContents, so both must stay alive until the rewrite returns.
 */
#include "foundation/smatrix/smatrix_merge.h"

#include <algorithm>

#include "foundation/smatrix/smatrix_file_whole.h"
#include "foundation/smatrix/smatrix_file_writer.h"
#include "foundation/smatrix/smatrix_library_state.h"

namespace kor {

int CompareFrequencies(double a, double b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

int ComparePortTables(const SMatrixPortRecord* first, int firstPortIndexMax,
                      const SMatrixPortRecord* second, int secondPortIndexMax) {
  if (firstPortIndexMax != secondPortIndexMax) return -1;
  // Port values are compared only when P = 0; for P = 1 or 2, only P itself must match.
  if (firstPortIndexMax == 0) {
    for (int k = 0; k < 3; ++k)
      if (first[0].values[k] != second[0].values[k]) return -1;
  }
  return 0;
}

std::vector<SMatrixRecordView> RecordViewsOf(const SMatrixFileContents& contents) {
  std::vector<SMatrixRecordView> views;
  views.reserve(static_cast<size_t>(contents.recordCount()));
  for (int j = 0; j < contents.recordCount(); ++j)
    views.push_back({contents.frequency(j), &contents.head(j), contents.matrix(j)});
  return views;
}

int MergeFrequencyLists(const std::vector<SMatrixRecordView>& first,
                        const std::vector<SMatrixRecordView>& second,
                        std::vector<SMatrixRecordView>& merged) {
  merged.clear();
  for (const SMatrixRecordView& record : first) {
    // Records with frequency 0 are dropped from both lists.
    if (record.frequency == 0) continue;
    // Matching uses exact equality, so 1e9 and 1e9+1 are both kept.
    const bool replaced = std::any_of(
        second.begin(), second.end(),
        [&](const SMatrixRecordView& other) { return other.frequency == record.frequency; });
    if (!replaced) merged.push_back(record);
  }
  for (const SMatrixRecordView& record : second)
    if (record.frequency != 0) merged.push_back(record);
  // 100 or more merged records fail, so a merged file holds at most 99.
  if (merged.size() >= static_cast<size_t>(kSMatrixFrequencyTableSize)) return -1;
  // stable_sort keeps the first list's records ahead of the second's, and both lists in their own
  // order, among equal frequencies.
  std::stable_sort(merged.begin(), merged.end(),
                   [](const SMatrixRecordView& a, const SMatrixRecordView& b) {
                     return CompareFrequencies(a.frequency, b.frequency) < 0;
                   });
  return 0;
}

int MergeRecordsIntoSMatrixFile(const std::string& fileName, const SMatrixFileContents& file,
                                const SMatrixPortRecord* secondPorts, int secondPortIndexMax,
                                const std::vector<SMatrixRecordView>& secondRecords) {
  if (ComparePortTables(file.ports(), file.portIndexMax(), secondPorts, secondPortIndexMax) != 0)
    return -1;
  std::vector<SMatrixRecordView> merged;
  if (MergeFrequencyLists(RecordViewsOf(file), secondRecords, merged) != 0) return -1;
  return RewriteSMatrixFile(fileName, file.ports(), file.portIndexMax(), merged);
}

int MergeSMatrixFiles(const std::string& firstFile, const std::string& secondFile) {
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  SMatrixFileLock fileLock;
  fileLock.Acquire(firstFile);
  SMatrixFileContents first;
  const int firstRead = first.Read(firstFile);
  // An empty secondFile only reads the first file and returns 0.
  if (firstRead != 0 || secondFile.empty()) {
    // A lock that created an empty file is removed when the read fails, so no empty file remains.
    if (firstRead != 0) fileLock.RemoveIfCreatedAndEmpty(platform::files::kSMatrix);
    return firstRead;
  }
  SMatrixFileContents second;
  if (int secondRead = second.Read(secondFile); secondRead != 0) return secondRead;
  // What a file holds beyond what was read would be lost in the rewrite.
  if (!IsWholeSMatrixFile(firstFile) || !IsWholeSMatrixFile(secondFile)) return -2;
  return MergeRecordsIntoSMatrixFile(firstFile, first, second.ports(), second.portIndexMax(),
                                     RecordViewsOf(second));
}

}  // namespace kor
