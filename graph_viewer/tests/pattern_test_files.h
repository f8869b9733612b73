#pragma once
// Emitter files written by the tests, with full-precision numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/c_locale.h"

namespace patterntest {

inline constexpr double kTruePi = 3.14159265358979323846;
inline constexpr double kLightSpeed = 299792458.0;

// ctest runs every test as its own process, side by side: each test gets its
// own file names.
inline std::string Scratch(const std::string& name) {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string prefix = test ? std::string(test->name()) + "_" : std::string();
  for (char& c : prefix)
    if (c == '/') c = '_';  // parameterised names hold a slash
  return std::string(KOR_TEST_TMP_DIR) + "/" + prefix + name;
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

inline std::string ReadText(const std::string& path) {
  std::string out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return out;
}

inline bool Exists(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

struct TestEmitter {
  double xMm = 0;
  double yMm = 0;
  double amplitude = 1;
  double phaseDegrees = 0;
  std::string element;  // empty: the short form
  double fiMin = -180;
  double fiMax = 180;
};

inline std::string EmitterLine(int number, const TestEmitter& e) {
  std::string line =
      platform::FormatC("%d   X = %.17g mm; Y = %.17g mm; Amplitude = %.17g; Faza = %.17g degree;",
                        number, e.xMm, e.yMm, e.amplitude, e.phaseDegrees);
  if (!e.element.empty())
    line += platform::FormatC(" FiMin = %.17g degree; FiMax = %.17g degree; %s", e.fiMin, e.fiMax,
                              e.element.c_str());
  return line + "\r\n";
}

inline std::string DatText(double frequencyGHz, const std::vector<TestEmitter>& emitters,
                           const std::string& expression = "1.") {
  std::string text = platform::FormatC("Frequence = %.17g Ghz;\r\nN = %d;\r\n%s\r\n", frequencyGHz,
                                       static_cast<int>(emitters.size()), expression.c_str());
  for (size_t i = 0; i < emitters.size(); ++i)
    text += EmitterLine(static_cast<int>(i + 1), emitters[i]);
  return text;
}

// n isotropic emitters on the x axis, spacing in mm, amplitudes and phase
// step beta (degrees) per emitter.
inline std::vector<TestEmitter> LinearArray(const std::vector<double>& amplitudes, double spacingMm,
                                            double betaDegrees = 0) {
  std::vector<TestEmitter> out;
  for (size_t n = 0; n < amplitudes.size(); ++n) {
    TestEmitter e;
    e.xMm = spacingMm * static_cast<double>(n);
    e.amplitude = amplitudes[n];
    e.phaseDegrees = betaDegrees * static_cast<double>(n);
    out.push_back(e);
  }
  return out;
}

// Wavelength in mm at f GHz.
inline double WavelengthMm(double frequencyGHz) {
  return kLightSpeed / (frequencyGHz * 1e9) * 1000;
}

}  // namespace patterntest
