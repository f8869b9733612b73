/*
 * Builds, resets and destroys the pattern object, keeps its first error, sizes the angle grid and
 * the emitter array, and answers the getters. Each allocation first compares its size with the
 * memory the platform reports and shares the bad_alloc cleanup, so a failure leaves empty arrays
 * and a set error. The getters give zero while the error flag is set.
 */
#include "graph_viewer/pattern_array.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "foundation/expression/expression_evaluator.h"
#include "graph_viewer/pattern_constants.h"
#include "platform/c_locale.h"
#include "platform/memory.h"

namespace kor {

using namespace pattern;

namespace {
constexpr int kInitialGridCount = 400;
}

c2DArray::c2DArray()
    : minimumIntegrationPoints_(kMinimumIntegrationPoints),
      knd_(kTiny),
      kip_(kTiny),
      gridCount_(kInitialGridCount) {
  if (AllocAngleArrays()) {
    // The step is pi/399 over 400 points: index 0 gives 0 and index 399 gives kPiTruncated, since
    // gridCount_ still equals kInitialGridCount here.
    for (int i = 0; i < gridCount_; ++i) angles_[i] = kPiTruncated / (kInitialGridCount - 1) * i;
  }
  if (GetExpressionContext()) SetTrigInRadians(1);
}

c2DArray::~c2DArray() {
  if (emitters_.size() < static_cast<size_t>(kLargeArrayThreshold)) writtenCache_.RemoveIfOwned();
  writtenResult_.RemoveIfOwned();
}

// The grid and gridCount_, the sector flag, the frozen state and the cache name stay as they are;
// only the loaded array, the names, the results and the error go.
void c2DArray::Reset() {
  minimumIntegrationPoints_ = kMinimumIntegrationPoints;
  frequencyHz_ = 0.0;
  progress_ = 0;
  emitters_.clear();
  emitters_.shrink_to_fit();
  kndComputed_ = 0;
  normalisation_ = -1.0;
  errorText_ = "No Error";
  fileFailure_.clear();
  inputName_.clear();
  readSource_.reset();
  resultName_.clear();
  arrayExpression_.clear();
  errorFlag_ = 0;
  knd_ = kTiny;
  kip_ = kTiny;
}

void c2DArray::SetError(const std::string& text) {
  if (errorFlag_) return;
  errorFlag_ = 1;
  errorText_ = text;
}

bool c2DArray::HasGrid() const {
  const size_t count = static_cast<size_t>(gridCount_);
  // required_ is not part of the test, so the getters and the angle range also work on a grid that
  // has no required amplitudes.
  return gridCount_ >= 2 && amplitudes_.size() == count && phases_.size() == count &&
         angles_.size() == count;
}

bool c2DArray::IsFrozenLarge() const {
  return frozen_ && emitters_.size() > static_cast<size_t>(kLargeArrayThreshold);
}

bool c2DArray::EmitterIndexValid(int index) const {
  return index >= 0 && static_cast<size_t>(index) < emitters_.size();
}

void c2DArray::FreeAngleArrays() {
  for (std::vector<double>* array : {&angles_, &amplitudes_, &required_, &phases_}) {
    array->clear();
    array->shrink_to_fit();
  }
}

bool c2DArray::AllocAngleArrays() {
  if (gridCount_ < 2) {
    SetError(platform::FormatC("Error Number of angle = %d < 2 ", gridCount_));
    return false;
  }
  FreeAngleArrays();
  const uint64_t bytes = 4 * sizeof(double) * static_cast<uint64_t>(gridCount_);
  try {
    // Four arrays of doubles, 12,800 bytes for 400 angles; a size above the reported free memory
    // is thrown by hand so it takes the same cleanup as a real allocation failure.
    if (bytes > platform::AvailableMemoryBytes()) throw std::bad_alloc();
    for (std::vector<double>* array : {&angles_, &amplitudes_, &required_, &phases_})
      array->assign(static_cast<size_t>(gridCount_), 0.0);
  } catch (const std::bad_alloc&) {
    FreeAngleArrays();
    SetError("Error when allocation memory for angle array ");
    return false;
  }
  return true;
}

bool c2DArray::AllocEmitters(long long count) {
  // Emptied first, so any failure below leaves no emitters.
  emitters_.clear();
  emitters_.shrink_to_fit();
  if (count < 1) {
    SetError(platform::FormatC("Error Number of emitter = %lld < 1 ", count));
    return false;
  }
  try {
    if (static_cast<uint64_t>(count) * sizeof(cIzl) > platform::AvailableMemoryBytes())
      throw std::bad_alloc();
    emitters_.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    emitters_.clear();
    emitters_.shrink_to_fit();
    SetError("Error when allocation memory for emitter array ");
    return false;
  }
  // Amplitudes and phases of an earlier computation are zeroed along with the new emitters.
  if (gridCount_ > 1 && HasGrid()) {
    std::fill(amplitudes_.begin(), amplitudes_.end(), 0.0);
    std::fill(phases_.begin(), phases_.end(), 0.0);
  }
  return true;
}

void c2DArray::LoadComputeWrite(const std::string& inputPath, const std::string& resultBase) {
  OpenInput(inputPath);
  ComputePattern();
  SetOutputName(resultBase);
}

void c2DArray::SetAngleRange(double a, double b) {
  if (errorFlag_ || !HasGrid() || IsFrozenLarge()) return;
  // Angle i is a + (b − a)·i/(n − 1): a = 0, b = 1 and n = 5 give 0, 0.25, 0.5, 0.75 and 1.
  for (int i = 0; i < gridCount_; ++i) angles_[i] = (b - a) / (gridCount_ - 1) * i + a;
  ComputePattern();
  WriteResultFile();
}

double c2DArray::GetAmplitude(int index) const {
  if (errorFlag_ || !HasGrid() || index < 0 || index >= gridCount_) return 0.0;
  return amplitudes_[index];
}

double c2DArray::GetAngle(int index) const {
  if (errorFlag_ || !HasGrid() || index < 0 || index >= gridCount_) return 0.0;
  return angles_[index];
}

int c2DArray::GetEmitterCount() const {
  return errorFlag_ ? 0 : static_cast<int>(emitters_.size());
}

double c2DArray::GetKnd() const {
  return errorFlag_ ? 0.0 : knd_;
}
double c2DArray::GetKndDb() const {
  // Before any computation knd_ is kTiny, which gives about −379.3 dB rather than minus infinity.
  return errorFlag_ ? 0.0 : 10 * std::log10(knd_);
}
double c2DArray::GetKip() const {
  return errorFlag_ ? 0.0 : kip_;
}
double c2DArray::GetKipDb() const {
  return errorFlag_ ? 0.0 : 10 * std::log10(kip_);
}

int c2DArray::IsLargeArray() const {
  // Strictly above the threshold: 400 emitters are not large, though their cache is kept.
  return emitters_.size() > static_cast<size_t>(kLargeArrayThreshold) ? 1 : 0;
}

void c2DArray::SetArrayExpression(const std::string& text) {
  // Cut to 999 characters so the text fits one read line.
  arrayExpression_ = text.substr(0, kLineBuffer - 1);
}

int IntegrationPointCount(double frequencyHz, double rMax, int minimum) {
  // k·rMax·64 + 1 with k = 2πf/c: 10 GHz and rMax 0.3 m give about 4025.06, so 4025 points.
  const double d = frequencyHz * k128Pi * rMax / kLightSpeed + 1;
  if (d > minimum) {
    if (d > kMaximumIntegrationPoints) return kMaximumIntegrationPoints;
    return std::max(16, static_cast<int>(d));
  }
  // At or below the minimum, the minimum is used, raised to 16 when it is smaller.
  return std::max(16, minimum);
}

}  // namespace kor
