/*
 * Renders the .DAT header and emitter lines through platform::FormatC, each ending in CR LF.
 */
#include "foundation/fields/dat_file_format.h"

#include "platform/c_locale.h"

namespace kor {

std::string FormatDatFrequencyLine(double frequencyGHz) {
  return platform::FormatC("Frequence = %lg Ghz;\r\n", frequencyGHz);
}

std::string FormatDatCountLine(int64_t count) {
  // Cast so that %lld gets a long long even where int64_t is a different type.
  return platform::FormatC("N = %lld;\r\n", static_cast<long long>(count));
}

std::string FormatDatEmitterLine(const DatEmitterLine& line) {
  return platform::FormatC(
      "%lld   X = %lg mm; Y = %lg mm; Amplitude = %lg; Faza = %lg degree; FiMin = %lg degree; "
      "FiMax = %lg degree; %s\r\n",
      static_cast<long long>(line.number), line.xMm, line.yMm, line.amplitude, line.phaseDegrees,
      line.fiMinDegrees, line.fiMaxDegrees, line.element.c_str());
}

}  // namespace kor
