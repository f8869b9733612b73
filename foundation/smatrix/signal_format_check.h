#pragma once
// Whether the numbers a user's output format prints can be read back: a few
// values that a signal-file column or a field file really holds are printed
// with the format and read as the signal reader reads them. A format that
// prints more than one number per word, or loses a value, gives wrong results
// or files that no run can read.

#include <string>

namespace kor::signal_file {

// The columns of a signal file's data line, and the values of a field or
// topology file written as text.
enum class Column { kStepNumber, kTime, kBlockNumber, kIncident, kOutgoing, kField };

// The column's name as the output-format dialog shows it.
const char* ColumnName(Column column);

// Empty when the format holds no control character (line feed, CR, TAB ...:
// they break the lines of the files) and every representative value of
// column comes back: an integer
// column's word is the same whole integer; the time column's word is the
// time within half a unit of the seventh significant digit (the default
// format's precision), for times k · dT of up to a million steps; an
// amplitude or field value's word is the value within half a unit of the
// format's last printed digit (and not zero for a value that is not), also
// where %g changes between fixed and exponent form. Otherwise a text that
// says why (with the format's control characters and bytes 0x80-0xFF
// written as C escapes).
std::string FormatReadBackProblem(Column column, const std::string& format);

}  // namespace kor::signal_file
