#pragma once
// Whether the signal reader reads back what a number format of a signal-file
// column prints: a few values that the column really holds are printed with
// the format and read as the reader reads them. A format that prints more
// than one number per word, or loses a value, gives wrong results or files
// that no run can read.

#include <string>

namespace kor::signal_file {

// The columns of a signal file's data line.
enum class Column { kStepNumber, kTime, kBlockNumber, kIncident, kOutgoing };

// The column's name as the output-format dialog shows it.
const char* ColumnName(Column column);

// Empty when every representative value of column comes back: an integer
// column's word is the same whole integer, a value column's word is wholly a
// number equal to the value within half a unit of the format's last printed
// digit (and not zero for a value that is not). Otherwise a text that says
// why. Requires: format passed the output-format syntax check for its kind.
std::string FormatReadBackProblem(Column column, const std::string& format);

}  // namespace kor::signal_file
