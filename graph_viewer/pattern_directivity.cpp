// Directivity, Kip or emitted power, and the normalisation of the grid.

#include <cmath>

#include "foundation/expression/expression_evaluator.h"
#include "graph_viewer/pattern_array.h"
#include "graph_viewer/pattern_constants.h"

namespace kor {

using namespace pattern;

namespace {
constexpr const char* kNotUsable = "Directional pattern is identically zero or not a finite number";
}

void c2DArray::ComputeKnd() {
  if (errorFlag_ || !HasGrid()) return;
  // KND and the normalisation are computed once per load; a range change
  // only normalises its new raw amplitudes.
  if (!kndComputed_ && !Integrate()) return;
  for (double& amplitude : amplitudes_) amplitude /= normalisation_;
}

// KND = 2π·max P / ∫P dφ with P = |E(φ)|² over n equal steps of the full
// circle; Kip = KND / KND of the uniform array (weight 1, phase 0).
int c2DArray::IntegrationCount() const {
  double rMax = 0.0;
  for (const cIzl& emitter : emitters_)
    rMax = std::max(rMax,
                    std::sqrt(emitter.GetX() * emitter.GetX() + emitter.GetY() * emitter.GetY()));
  return IntegrationPointCount(frequencyHz_, rMax, minimumIntegrationPoints_);
}

bool c2DArray::Integrate() {
  kndComputed_ = 1;
  const int count = IntegrationCount();
  const double step = kTwoPi / count;
  const bool small = emitters_.size() <= static_cast<size_t>(kLargeArrayThreshold);
  const bool withFactor = HasArrayFactor();
  double integral = 0.0, peak = 0.0, uniformIntegral = 0.0, uniformPeak = 0.0;
  for (int j = 0; j < count; ++j) {
    if (Stopped()) return false;
    workDone_.store(gridCount_ + static_cast<long long>(j), std::memory_order_relaxed);
    const double phi = j * step;
    double factor = 1.0;
    if (withFactor) {
      SetExpressionVariable("f", 1, phi);
      if (!EvaluateArrayFactor(factor)) return false;
    }
    const SinCos sum = SinCosSum(phi);
    const double power =
        (sum.sin * factor) * (sum.sin * factor) + (sum.cos * factor) * (sum.cos * factor);
    integral += power * step;
    if (power > peak) peak = power;
    if (small) {
      const SinCos uniform = UniformSinCosSum(phi);
      const double uniformPower = uniform.sin * uniform.sin + uniform.cos * uniform.cos;
      uniformIntegral += uniformPower * step;
      if (uniformPower > uniformPeak) uniformPeak = uniformPower;
    }
  }
  if (!(peak > kSmallestNormalDouble && std::isfinite(peak) && integral > 0 &&
        std::isfinite(integral))) {
    SetError(kNotUsable);
    return false;
  }
  knd_ = peak * kTwoPi / integral;
  if (small) {
    kip_ = uniformIntegral > 0 && uniformPeak > 0 ? knd_ / (uniformPeak * kTwoPi / uniformIntegral)
                                                  : kTiny;
    normalisation_ = 1.001 * std::sqrt(peak);
    return true;
  }
  // A large array keeps the emitted power and peaks at exactly 1 on its grid.
  kip_ = integral;
  double largest = 0.0;
  for (double amplitude : amplitudes_) {
    if (!std::isfinite(amplitude)) {
      SetError(kNotUsable);
      return false;
    }
    largest = std::max(largest, amplitude);
  }
  if (!(largest > kSmallestNormalDouble)) {
    SetError(kNotUsable);
    return false;
  }
  normalisation_ = largest;
  return true;
}

}  // namespace kor
