#pragma once
// The wideband S-matrix extraction as the output section calls it: one call
// after a step whose signal file is marked wideband, which stores one column
// per tone in the S-matrix file.

#include <string>

struct WidebandCallResult {
  int marked = 0;  // 1 when the signal file is marked wideband
  int failed = 0;  // 1 when the extraction ended with an error
  std::string errorText;
  std::string warningText;
};

// When signalFile is marked wideband, the columns of the samples with
// Tmin <= t <= Tmax (s) go into sMatrixFile; otherwise nothing is done and
// marked stays 0.
WidebandCallResult ComputeWidebandIfMarked(const std::string& signalFile, const std::string& sMatrixFile,
                                           double Tmin, double Tmax);
