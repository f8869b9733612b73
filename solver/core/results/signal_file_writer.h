#pragma once
// The signal file (".t") of a step: a text file with a five-line head, the
// port lines and one line per time step with nT, t and a (block number,
// incident, outgoing) triple per port. Lines are stored as on the original
// platform's text mode: every line feed becomes CR LF, every line but the
// first begins with it and the last line has none.
//
// The file is opened through the open-file table and found there by path and
// owner (the calculation, see open_file_table.h) for every write; one flush
// per time step pushes the previous line to the file for the readers (the
// S-matrix extraction and the signal viewers).

#include <cstdint>
#include <span>
#include <string>

#include "foundation/errors/kor_lib_error.h"
#include "solver/core/host/signal_file_formats.h"
#include "solver/core/results/retry_clock.h"

namespace kor::core {

// What the port lines of the head say about one port block.
struct SignalPortHeader {
  int blockNumber = 0;
  double portWidthM = 0.0;      // metres
  bool signalFromFile = false;  // signal from a port signal file
  std::string signalFreqText;   // the "#FREQ" text of its signal file, or empty
  // MAGNETIC walls at the port's ends: a uniform field and no cut-off. Written
  // as a sixth value of the port line, which readers of five values skip, so
  // the wideband port correction can tell such ports apart.
  bool magneticEnds = false;
};

// Every write and flush is checked: a failure becomes the step's error
// "can't write <path>: <system text>" (FormatWriteFileError).

// Lines 1 to 5 of a new signal file (truncated under the lock), after the
// old field and topology files of the step are deleted. Nothing when error
// is set; failures: "Output file name is NULL", "Output field file name is
// NULL", "Can't open output file for write data. <open error text>".
void CreateSignalFile(const std::string& signalPath, const std::string& fieldPath,
                      const std::string& topologyPath, double freqHz, const void* owner,
                      CKorLibError& error, RetryClock& clock = SystemRetryClock());

// Most signal frequencies the wideband extraction takes from the SigFreq
// line (its positive values).
inline constexpr int kMaxSignalFrequencies = 99;

// The port lines of the head: Wideband, the optional SigFreq line (numbers of
// the first non-empty "#FREQ" text times freqUnitFactor, up to the
// kMaxSignalFrequencies-th positive one) and one Port line per port, in
// block order. Nothing when error is set, the path is empty or there is no
// port. An unregistered file is opened for appending (and registered); an
// open failure becomes the error. False when the "#FREQ" text held more
// numbers than were written.
bool WriteSignalHeaderPorts(const std::string& signalPath, const void* owner,
                            std::span<const SignalPortHeader> ports, double deltaM, double freqHz,
                            double freqUnitFactor, CKorLibError& error,
                            RetryClock& clock = SystemRetryClock());

// Starts the line of a time step: flushes the previous line, then writes the
// line feed, nT and t. Nothing when error is set; "Output file name is NULL"
// for an empty path; an unregistered file is opened for appending.
void WriteSignalLineStart(const std::string& signalPath, const void* owner, int stepNumber,
                          double timeS, const SignalFileFormats& formats, CKorLibError& error,
                          RetryClock& clock = SystemRetryClock());

// Appends one port's triple to the current line. An unregistered file is
// opened for appending (locked against other writers) and closed again; an
// open failure puts its text into error and writes nothing. The steady-clock
// ticks (nanoseconds) spent are added to *ticks when ticks is not null.
void WritePortSignal(const std::string& signalPath, const void* owner, int blockNumber,
                     double incident, double outgoing, const SignalFileFormats& formats,
                     CKorLibError& error, int64_t* ticks = nullptr,
                     RetryClock& clock = SystemRetryClock());

}  // namespace kor::core
