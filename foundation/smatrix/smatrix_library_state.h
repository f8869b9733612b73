#pragma once
// The process-wide state of the S-matrix file library: the frequency table of
// the file being written, its count M, the current record index, the unit
// table (GHz by default) and the header line count L of the file written or
// read last. Calculation threads store columns at the same time, so every
// entry of the library works under SMatrixLibraryLock.

#include <mutex>

namespace kor {

// The lock of all library state; recursive because the entries call each
// other (a store reads and merges).
std::recursive_mutex& SMatrixLibraryMutex();
using SMatrixLibraryLock = std::lock_guard<std::recursive_mutex>;

// 1..100 sets M and gives 0; any other value gives -1 (reporter code 5104)
// and leaves M.
int SetFrequencyCount(int count);
int GetFrequencyCount();
// M = count; entry 0 = start x unit factor, entry k = entry k-1 + step x
// unit factor (start and step in the current unit). Gives 0.
int SetFrequencyGrid(double start, double step, int count);
// Sets one table entry (Hz); an index outside the table is ignored.
void SetFrequencyAt(double frequencyHz, int index);
void SetFrequencyIndex(int index);
int GetFrequencyIndex();
// The table entry of the current index (0 outside the table).
double GetCurrentFrequency();
int GetFrequencyUnitIndex();
// Entries of the unit table; an index outside 0..3 gives "" and 0.
const char* GetFrequencyUnitName(int unit);
double GetFrequencyUnitFactor(int unit);
void SetSMatrixLineCount(int count);
int GetSMatrixLineCount();

}  // namespace kor
