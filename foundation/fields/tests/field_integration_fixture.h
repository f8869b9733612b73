#pragma once
// Shared pieces of the field-integration tests: scratch folders and a node
// array driven by a known field through a whole integration window.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/fields/field_integrated.h"
#include "platform/text_lines.h"

using namespace kor;

namespace fieldtest {

inline constexpr double kPiUsed = 3.141592653589;  // the suite's pi
inline constexpr int kStride = 6;                  // doubles per node
inline constexpr int kSlot = 3;                    // the integrated component

// A fresh empty folder under the test scratch folder.
inline std::string FreshDir(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(KOR_TEST_TMP_DIR) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

inline std::string ReadFile(const std::string& path) {
  std::string bytes;
  platform::ReadWholeFile(path, bytes);
  return bytes;
}

inline bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

// Files in a folder (to find stray temporaries).
inline std::vector<std::string> ListDir(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename());
  return names;
}

// A grid whose node (i, j) carries A(i, j)·cos(2π·f·t + φ(i, j)) in its
// integrated component; the window covers `periods` whole periods of
// `samples` time steps each, starting at step `firstStep`.
struct SinusoidRun {
  int nX = 40;
  int nY = 40;
  double delta = 1.0 / 128;
  double x0 = 0.0;
  double y0 = 0.0;
  double frequency = 1e9;
  int samples = 20;
  int periods = 3;
  int firstStep = 4;
  std::function<double(int, int)> amplitude = [](int, int) { return 1.0; };
  std::function<double(int, int)> phase = [](int, int) { return 0.0; };
  FieldIntegrationUnits units;

  double dt() const { return 1.0 / (frequency * samples); }
  double windowStart() const { return firstStep * dt(); }
  double windowEnd() const { return (firstStep + samples * periods) * dt(); }
  int lastWindowStep() const { return firstStep + samples * periods; }

  // Requests the distribution (memory or files) under base.
  void Request(CFieldIntegrated& fi, const std::string& base, bool memory) const {
    fi.SetDistributionName(base);
    fi.SetFrequency(frequency);
    fi.SetWindowStart(windowStart());
    fi.SetWindowEnd(windowEnd());
    if (memory) fi.SetMultiStep();
  }

  void Setup(CFieldIntegrated& fi) const {
    fi.Setup(nX, nY, delta, x0, y0, units, dt());
    fi.SetComponentStride(kStride);
  }

  // Steps from 0 to two steps past the window end. The step just before the
  // window and the step that ends it carry a huge spike: a sum that took
  // either would be far off.
  void Drive(CFieldIntegrated& fi, double signalFrequency = 0.0) const {
    const double f = signalFrequency > 0 ? signalFrequency : frequency;
    std::vector<double> nodes(static_cast<size_t>(nX) * nY * kStride, 0.0);
    for (int k = 0; k <= lastWindowStep() + 2; ++k) {
      const double t = k * dt();
      const bool spike = k == firstStep - 1 || k == lastWindowStep();
      for (int j = 0; j < nY; ++j)
        for (int i = 0; i < nX; ++i)
          nodes[(static_cast<size_t>(j) * nX + i) * kStride + kSlot] =
              spike ? 1e6 : amplitude(i, j) * std::cos(2 * kPiUsed * f * t + phase(i, j));
      fi.AccumulateStep(t, k, nodes.data() + kSlot);
    }
  }
};

}  // namespace fieldtest
