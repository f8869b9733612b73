#pragma once
// Signal files of wideband runs built in the tests, line for line in the
// layout the solver writes: five fixed lines, the port header (wideband mark,
// optional signal-frequency list, one line per port), then one data line per
// time step. Every line but the first starts with the line end.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/smatrix/tests/smatrix_test_files.h"
#include "platform/c_locale.h"

namespace wideband_test {

constexpr double kTwoPi = 6.283185307179586;
// A power of two: the times i * dt and their differences are exact doubles.
constexpr double kDt = 1.0 / 68719476736.0;  // 2^-36 s, about 14.6 ps

struct PortLine {
  int block = 2;
  double delta = 0;
  double aperture = 0;
  double referenceFrequency = 0;
  int fromFile = 1;
  int kind = -1;  // the sixth value; -1 writes a line of five values
};

struct Samples {
  double up = 0;
  double uo = 0;
};

struct SignalFile {
  std::string lineEnd = "\r\n";
  std::string widebandLine = "#KOR_GROTS_Wideband 1";
  std::vector<std::string> extraHeader;  // written after the port lines
  std::vector<double> signalFrequencies;
  bool writeSignalFrequencies = false;
  std::vector<PortLine> portLines;
  int ports = 2;
  int steps = 4096;
  double dt = kDt;
  const char* timeFormat = "%24.17g";
  const char* valueFormat = "%24.17g";
  std::function<Samples(int step, double t, int port)> samples;

  std::string Text() const {
    std::string text = "#KOR_GraphicsOutputSignalFile FormVer2.0 2000 ";
    auto line = [&](const std::string& s) { text += lineEnd + s; };
    line("!File name sig.t");
    line("#KOR_GROTS_Freq 1e+09");
    line("#KOR_GROTS_InpNum -2");
    line("!nT\tnBlock\tUp\tUo");
    if (!widebandLine.empty()) line(widebandLine);
    if (writeSignalFrequencies) {
      std::string list = "#KOR_GROTS_SigFreq ";
      for (double f : signalFrequencies) list += platform::FormatC(" %.10lg", f);
      line(list);
    }
    for (const PortLine& p : portLines) {
      std::string port = platform::FormatC("#KOR_GROTS_Port %d %.10lg %.10lg %.10lg %d", p.block,
                                           p.delta, p.aperture, p.referenceFrequency, p.fromFile);
      if (p.kind >= 0) port += platform::FormatC(" %d", p.kind);
      line(port);
    }
    for (const std::string& extra : extraHeader) line(extra);
    for (int n = 0; n < steps; ++n) {
      const double t = n * dt;
      std::string data = platform::FormatC("%9d", n) + platform::FormatC(timeFormat, t);
      for (int k = 0; k < ports; ++k) {
        const Samples s = samples ? samples(n, t, k) : Samples{};
        data += platform::FormatC("%4d", k + 2) + platform::FormatC(valueFormat, s.up) +
                platform::FormatC(valueFormat, s.uo);
      }
      line(data);
    }
    return text;
  }

  void Write(const std::string& path) const { smatrix_test::WriteBytes(path, Text()); }
};

// A file in the current test's scratch folder (made empty at the test's
// first call).
inline std::string TestPath(const std::string& name) {
  static std::string test;
  static std::string dir;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string id = std::string(info->test_suite_name()) + "." + info->name();
  if (id != test) {
    dir = smatrix_test::ScratchDir();
    test = id;
  }
  return dir + "/" + name;
}

// A Gaussian pulse of width sigma (s) centred at t0, modulated at f0 (Hz):
// exp(-((t - t0) / sigma)^2) cos(2 pi f0 (t - t0)), exactly 0 where the
// envelope is below 1e-30.
inline double Pulse(double t, double t0, double sigma, double f0) {
  const double x = (t - t0) / sigma;
  if (x * x > 69) return 0;
  return std::exp(-x * x) * std::cos(kTwoPi * f0 * (t - t0));
}

}  // namespace wideband_test
