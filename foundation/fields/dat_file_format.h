#pragma once
// The text lines of the directional-pattern emitter file (.DAT), shared by
// the solvers' writer and the pattern viewer. Every line ends in CR LF.
//   "Frequence = %lg Ghz;"   "N = %d;"   array-factor expression
//   N emitter lines "%d   X = %lg mm; Y = %lg mm; Amplitude = %lg;
//     Faza = %lg degree; FiMin = %lg degree; FiMax = %lg degree; %s"

#include <cstdint>
#include <string>

namespace kor {

// One emitter in file units: millimetres and degrees.
struct DatEmitterLine {
  int64_t number = 0;  // from 1
  double xMm = 0.0;
  double yMm = 0.0;
  double amplitude = 0.0;
  double phaseDegrees = 0.0;
  double fiMinDegrees = 0.0;
  double fiMaxDegrees = 0.0;
  std::string element;  // one blank-free token in the variable f
};

// "Frequence = %lg Ghz;\r\n" and "N = %lld;\r\n".
std::string FormatDatFrequencyLine(double frequencyGHz);
std::string FormatDatCountLine(int64_t count);
// The long form of an emitter line with its CR LF.
std::string FormatDatEmitterLine(const DatEmitterLine& line);

}  // namespace kor
