#pragma once
// Merging S-matrix files: the records of two files in one, sorted by
// frequency, a record of the second file replacing one of the first at
// exactly the same frequency.

#include <string>
#include <vector>

#include "foundation/smatrix/smatrix_file_layout.h"
#include "foundation/smatrix/smatrix_file_reader.h"

namespace kor {

// -1, 0 or 1 for ascending order.
int CompareFrequencies(double a, double b);

// 0 when the port tables match: equal P, and when both are 0 equal values of
// entry 0 (tables with more ports count as equal); else -1.
int ComparePortTables(const SMatrixPortRecord* first, int firstPortIndexMax,
                      const SMatrixPortRecord* second, int secondPortIndexMax);

// The records of one read, in file order (borrowed from contents).
std::vector<SMatrixRecordView> RecordViewsOf(const SMatrixFileContents& contents);

// Drops each record of first whose frequency equals one of second exactly,
// drops frequency 0 from both, and sorts the rest by ascending frequency
// (first's records before second's at equal frequencies). 0, or -1 when 100
// or more records would remain.
int MergeFrequencyLists(const std::vector<SMatrixRecordView>& first,
                        const std::vector<SMatrixRecordView>& second,
                        std::vector<SMatrixRecordView>& merged);

// Merges the records of an already read file with those of a second table
// and rewrites the file with the file's own port table. For callers that
// already hold the file's lock. 0, or -1 (tables differ, too many records,
// write failed; the file then unchanged).
int MergeRecordsIntoSMatrixFile(const std::string& fileName, const SMatrixFileContents& file,
                                const SMatrixPortRecord* secondPorts, int secondPortIndexMax,
                                const std::vector<SMatrixRecordView>& secondRecords);

// Rewrites firstFile with the records of both files. With an empty
// secondFile the first is only read; the read's result is returned. A failed
// read gives its result, a file that is not whole (IsWholeSMatrixFile) -2;
// otherwise as MergeRecordsIntoSMatrixFile.
int MergeSMatrixFiles(const std::string& firstFile, const std::string& secondFile);

}  // namespace kor
