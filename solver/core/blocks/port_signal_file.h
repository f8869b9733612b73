#pragma once
// Port signal files (".sig"): a text table of samples "time value" (time in
// the task's TIME_UNIT) from which an input port takes its excitation.
//
// Format (read only; nothing in the system writes it): lines end with LF or
// CR LF; a line beginning with "#FREQ" gives the file's frequency text (the
// rest of the line, blanks kept; a later one replaces an earlier one); other
// lines beginning with "!" or "#" are comments; any other line from which
// "%lg %lg" reads two numbers is a sample, and other lines are ignored. At
// least two samples, times strictly increasing, every number finite. Lines
// are read whole, whatever their length.

#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"

namespace kor::core {

struct PortSignalSamples {
  std::string path;
  std::string freqText;       // after "#FREQ", or empty
  std::vector<double> times;  // TIME_UNIT, strictly increasing
  std::vector<double> values;
  bool IsLoaded() const { return times.size() >= 2; }
};

// The file named by a signal text "[name]..." (text after the "]" is
// ignored): '\' becomes '/', a name without '.' gets ".sig", and a name not
// beginning with '/' is taken relative to taskFolder (when not empty).
// Returns false for an expression (empty text or no leading "["); an
// unclosed "[" sets "missing ] or bad [ in signal expression {%s} for block
// %d".
bool PortSignalFilePath(const std::string& signalText, const std::string& taskFolder,
                        int blockNumber, std::string& path, CKorLibError& error);

// Reads the file at samples.path (replacing the samples). Errors: "can not
// open signal file {%s} for block %d", "signal file {%s} for block %d has
// less than 2 points", "time is not increasing in signal file {%s} at line
// %d", "bad number in signal file {%s} at line %d" (a "nan" or "inf"; the
// line of the offending sample, counted from 1; the first of the two), "not
// enough memory for signal file {%s}".
void ReadPortSignalFile(PortSignalSamples& samples, int blockNumber, CKorLibError& error);

// The excitation at s (TIME_UNIT): linear between the samples around s, 0
// before the first and after the last sample or without samples.
double InterpolatePortSignal(const PortSignalSamples& samples, double s);

// The warning for a phase text that a file signal ignores, or empty when
// the phase is empty or a number equal to 0 (blanks and tabs around it).
std::string PortSignalPhaseWarning(int blockNumber, const std::string& phaseText,
                                   const std::string& path);

}  // namespace kor::core
