#pragma once
// Signal files of the solvers written from sines of known amplitude and
// phase, for the tests of the export to an S-matrix file.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/c_locale.h"

namespace signal_fixture {

constexpr double kFreq = 1e10;
constexpr double kDt = 1.0 / (kFreq * 40.0);  // 40 samples a period
constexpr double kTwoPi = 6.283185307179586;

struct Sine {
  double amplitude = 0;
  double phase = 0;
  double At(double t) const {
    return amplitude == 0 ? 0.0 : amplitude * std::sin(kTwoPi * kFreq * t + phase);
  }
};

// Header lines, then one line a time step beginning with a blank: step,
// time, and block number, Up, Uo per port.
inline std::string SignalFile(const std::vector<std::pair<Sine, Sine>>& ports, int steps) {
  using platform::FormatC;
  std::string text = "#KOR_GraphicsOutputSignalFile FormVer2.0 2000 \r\n!File name x.t\r\n";
  text += FormatC("#KOR_GROTS_Freq %.17g\r\n", kFreq);
  text += "!nT\tnBlock\tUp\tUo\r\n";
  for (int n = 0; n < steps; ++n) {
    const double t = n * kDt;
    text += FormatC(" %9d %.17g", n, t);
    for (size_t k = 0; k < ports.size(); ++k) {
      text += FormatC(" %4d %.17g %.17g", static_cast<int>(k + 1), ports[k].first.At(t),
                      ports[k].second.At(t));
    }
    text += "\r\n";
  }
  return text;
}

// Port 1 driven by sin(wt), reflecting 0.5 sin(wt + 0.7); port 2 receiving
// 0.25 sin(wt - 1.2): the column is S11 = 0.5 e^(0.7i), S21 = 0.25 e^(-1.2i)
// over any window inside 0 .. 1 ns.
inline std::string TwoPortSignalFile() {
  return SignalFile({{{1.0, 0.0}, {0.5, 0.7}}, {{}, {0.25, -1.2}}}, 400);
}

}  // namespace signal_fixture
