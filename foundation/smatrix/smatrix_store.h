#pragma once
// StoreSMatrixColumn: the one entry through which the solvers write S-matrix
// results. It puts one column of the matrix at one frequency into an
// S-matrix file: creating the file, updating the record of that frequency in
// place, or adding a record and keeping the records sorted by frequency.

#include <complex>
#include <string>

namespace kor {

// The value of a matrix element that no column has given yet (both parts).
inline constexpr double kSMatrixNotComputed = 3.4028234663852886e38;

// Stores values[0..n-1] as column `column` (1-based input number) at
// frequencyHz. Results:
//   0  stored;
//  -1  n outside 1..20, column outside 1..n, no values, a frequency that is
//      0 or not finite (such a record would be dropped by the next merge),
//      a record at that frequency with another input count or modes, 100 or
//      more records, differing port tables, or a failed write;
//  -2  fileName names a non-empty file that is no readable S-matrix file,
//      or one that reads but is not whole (IsWholeSMatrixFile).
// A failure never changes the file; *failure (when not null) then says why
// ("not an S-matrix file", "already holds 99 frequencies", the system's
// text of a failed write ...). Safe to call from several threads and
// processes at once on one file.
int StoreSMatrixColumn(int column, const std::string& fileName, const std::complex<double>* values,
                       double frequencyHz, int n, std::string* failure = nullptr);

}  // namespace kor
