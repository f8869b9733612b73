// The grid pass: the far field of the array at every grid angle.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/expression/expression_evaluator.h"
#include "graph_viewer/pattern_array.h"
#include "graph_viewer/pattern_constants.h"
#include "platform/c_locale.h"
#include "platform/program_file_removal.h"

namespace kor {

using namespace pattern;

namespace {

// A fresh radian context bound to the calling thread while the engine
// evaluates: the engine never reads or writes the global evaluator state.
class EngineExpressionContext {
 public:
  EngineExpressionContext() : scope_(&fresh_) { SetTrigInRadians(1); }

 private:
  ExpressionContext fresh_;
  ScopedExpressionContext scope_;
};

// cos(phi − theta) · r · k with k = 2π·F / c: the path phase of an emitter
// at r, theta towards phi (the operations in this order, the program's 2π).
double PathPhase(const cIzl& emitter, double phi, double frequencyHz) {
  const double x = emitter.GetX();
  const double y = emitter.GetY();
  const double r = std::sqrt(x * x + y * y);
  return std::cos(phi - std::atan2(y, x)) * (r * (frequencyHz * kTwoPi)) / kLightSpeed;
}

}  // namespace

// Far field of emitter i at phi: weight_i · e^(j·argument_i) with
// argument_i = path phase_i + p_i.
c2DArray::SinCos c2DArray::SinCosSum(double phi) const {
  SinCos sum;
  if (errorFlag_) return sum;
  for (const cIzl& emitter : emitters_) {
    const double argument = PathPhase(emitter, phi, frequencyHz_) + emitter.GetPhase();
    const double weight = emitter.GetWeightedElementValue(phi);
    sum.sin += weight * std::sin(argument);
    sum.cos += weight * std::cos(argument);
  }
  return sum;
}

// The same array with weight 1, phase 0, no element factor and no sector.
c2DArray::SinCos c2DArray::UniformSinCosSum(double phi) const {
  SinCos sum;
  if (errorFlag_) return sum;
  for (const cIzl& emitter : emitters_) {
    const double argument = PathPhase(emitter, phi, frequencyHz_);
    sum.sin += std::sin(argument);
    sum.cos += std::cos(argument);
  }
  return sum;
}

bool c2DArray::EvaluateArrayFactor(double& value) {
  const int code = EvaluateExpression(arrayExpression_.data(), &value);
  arrayExpression_.resize(std::strlen(arrayExpression_.c_str()));
  if (code != 0) {
    SetError(platform::FormatC("Error when calculate expression for one Directional Pattern {%s}",
                               GetExpressionErrorText()));
    return false;
  }
  return true;
}

void c2DArray::ComputePattern() {
  if (errorFlag_ || !HasGrid() || IsFrozenLarge()) return;
  EngineExpressionContext context;
  workDone_.store(0, std::memory_order_relaxed);
  workTotal_.store(gridCount_ + (kndComputed_ ? 0LL : IntegrationCount()),
                   std::memory_order_relaxed);
  if (IsCacheValid()) {
    switch (ReadCache()) {
      case CacheRead::kRead:
        ComputeKnd();
        return;
      case CacheRead::kCorrupt:
        errorFlag_ = 0;
        errorText_ = "No Error";
        platform::RemoveProgramFile(cacheName_, platform::files::kPatternCache);
        platform::RemoveProgramFile(cacheName_ + ".chk", platform::files::kPatternCacheCheck);
        break;
      case CacheRead::kOtherGrid:
        break;
    }
  }
  if (errorFlag_) return;
  ComputeGrid();
  ComputeKnd();
}

int c2DArray::GetProgressPercent() const {
  const long long total = workTotal_.load(std::memory_order_relaxed);
  if (total <= 0) return 0;
  return static_cast<int>(100 * workDone_.load(std::memory_order_relaxed) / total);
}

bool c2DArray::Stopped() {
  if (!stop_ || stop_->load(std::memory_order_relaxed) == 0) return false;
  SetError(kStoppedText);
  return true;
}

void c2DArray::ComputeGrid() {
  const bool withFactor = HasArrayFactor();
  for (int i = 0; i < gridCount_; ++i) {
    if (Stopped()) return;
    progress_.store(i, std::memory_order_relaxed);
    workDone_.store(i, std::memory_order_relaxed);
    const double phi = angles_[i];
    SinCos sum = SinCosSum(phi);
    if (withFactor) {
      // f goes in with 6 significant digits, as the text "f=(%lg);" carries it.
      std::string assignment = platform::FormatC("f=(%lg);", phi);
      double ignored = 0.0;
      if (EvaluateExpression(assignment.data(), &ignored) != 0) {
        SetError(
            platform::FormatC("Error when calculate expression for one Directional Pattern {%s}",
                              GetExpressionErrorText()));
        return;
      }
      double factor = 0.0;
      if (!EvaluateArrayFactor(factor)) return;
      sum.sin *= factor;
      sum.cos *= factor;
    }
    amplitudes_[i] = std::sqrt(sum.sin * sum.sin + sum.cos * sum.cos);
    phases_[i] = std::atan2(sum.sin, sum.cos);
  }
}

}  // namespace kor
