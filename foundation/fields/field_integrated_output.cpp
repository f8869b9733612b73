// CFieldIntegrated: the outputs at the end of the window and on export —
// amplitude and phase files, the emitter files, and the field lookup that
// places the emitters.
#include <cmath>
#include <new>

#include "foundation/fields/dat_file_writer.h"
#include "foundation/fields/field_distribution_file.h"
#include "foundation/fields/field_integrated.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

constexpr const char* kNoSumsText = "Isn't initial prSin or prCos Array for Field Integrate";

// Passes the pattern writer's field lookups to the owner's FieldAt, which reads the result arrays
// or the files. It holds a reference and is built on the stack inside WriteDirectionalPattern.
class IntegratedFieldSource final : public PatternFieldSource {
 public:
  explicit IntegratedFieldSource(CFieldIntegrated& owner) : owner_(owner) {}
  bool FieldAt(double x, double y, double& amplitude, double& phaseRadians) override {
    return owner_.FieldAt(x, y, amplitude, phaseRadians);
  }

 private:
  CFieldIntegrated& owner_;
};

// Node index int((delta/2 + coordinate − origin)/delta), truncated; a value
// outside the int range (or not a number) maps to -1, which no grid has.
int NearestNodeIndex(double coordinate, double origin, double delta) {
  // Example: delta 0.5, origin 0 and coordinate 1.2 give (0.25 + 1.2)/0.5 = 2.9, node 2; a
  // position between −1 and 0 truncates to node 0.
  const double position = (delta / 2 + coordinate - origin) / delta;
  if (!(position > -1.0 && position < 2147483647.0)) return -1;
  return static_cast<int>(position);
}

}  // namespace

void CFieldIntegrated::WriteDistributionFiles() {
  // In file mode only, the row callback refills cosRow and sinRow from the sum files and turns
  // each node into amplitude and phase, using the window length and the angle factor.
  if (error_.IsError() || !activeFlag_ || memoryFlag_) return;
  if (sinName_.empty() || cosName_.empty() || fazName_.empty() || ampName_.empty()) {
    error_.SetError(kDistributionEmptyNameText);
    return;
  }
  DistributionSumReader sums;
  // The reader expects the step-0, time-0 header that Setup wrote, while the output files get the
  // last step and time seen.
  if (!sums.Open(sinName_, cosName_, DistributionHeader(0, 0.0), error_)) return;
  const double window = windowEnd_ - windowStart_;
  const double angleFactor = units_.angleUnitFactor;
  std::vector<double> cosRow(static_cast<size_t>(nX_));
  std::vector<double> sinRow(cosRow.size());
  const bool written = WriteAmplitudePhaseFiles(
      ampName_, fazName_, DistributionHeader(lastStep_, lastTime_),
      [&](int row, double* amplitude, double* phase) {
        if (!sums.ReadRow(row, cosRow.data(), sinRow.data(), error_)) return false;
        for (int i = 0; i < nX_; ++i) {
          amplitude[i] = AmplitudeFromSums(cosRow[i], sinRow[i], window);
          phase[i] = PhaseFromSums(cosRow[i], sinRow[i], angleFactor);
        }
        return true;
      },
      error_);
  sums.Close();
  if (!written) return;
  // The sums are final now: the viewer may show them as new frames too.
  MarkDistributionFileAsNew(sinName_);
  MarkDistributionFileAsNew(cosName_);
}

void CFieldIntegrated::WriteDistributionFilesFromMemory() {
  // This runs in whole-grid memory mode only; border sums have no cell for each node of the grid.
  if (error_.IsError() || !activeFlag_ || !memoryFlag_ || borderFlag_) return;
  if (!WholeGridSumsFit()) {
    error_.SetError(kNoSumsText);
    return;
  }
  if (fazName_.empty() || ampName_.empty()) {
    error_.SetError(kDistributionEmptyNameText);
    return;
  }
  const double window = windowEnd_ - windowStart_;
  const double angleFactor = units_.angleUnitFactor;
  WriteAmplitudePhaseFiles(
      ampName_, fazName_, DistributionHeader(lastStep_, lastTime_),
      [&](int row, double* amplitude, double* phase) {
        // WholeGridSumsFit keeps these indexes inside the sums: with nX = 200, row 3 reads cells
        // 600 to 799.
        const int64_t start = static_cast<int64_t>(row) * nX_;
        for (int i = 0; i < nX_; ++i) {
          amplitude[i] = AmplitudeFromSums(cosSums_[start + i], sinSums_[start + i], window);
          phase[i] = PhaseFromSums(cosSums_[start + i], sinSums_[start + i], angleFactor);
        }
        return true;
      },
      error_);
}

void CFieldIntegrated::ComputeAmplitudePhase() {
  // In border storage only, results for block currentFrequency_ are indexed by frame cell, the
  // same index that FieldAt gets from BorderIndex.
  FreeResults();
  const int64_t cells = frame_.cellCount;
  const int64_t offset = static_cast<int64_t>(currentFrequency_) * cells;
  // Example: cellCount 1554 and currentFrequency_ 2 read cells 3108 to 4661.
  if (!sumsAllocated_ || offset + cells > static_cast<int64_t>(cosSums_.size())) {
    error_.SetError(kNoSumsText);
    return;
  }
  try {
    amplitude_.assign(static_cast<size_t>(cells), 0.0);
  } catch (const std::bad_alloc&) {
    error_.SetError("Error when init amplitude array for directional pattern");
    return;
  }
  try {
    // If the phase array fails, the amplitude array is dropped too, so both stay empty and
    // resultsPresent_ stays false.
    phase_.assign(static_cast<size_t>(cells), 0.0);
  } catch (const std::bad_alloc&) {
    amplitude_ = {};
    error_.SetError("Error when init phase array for directional pattern");
    return;
  }
  const double window = windowEnd_ - windowStart_;
  for (int64_t n = 0; n < cells; ++n) {
    amplitude_[n] = AmplitudeFromSums(cosSums_[offset + n], sinSums_[offset + n], window);
    phase_[n] = PhaseFromSums(cosSums_[offset + n], sinSums_[offset + n], units_.angleUnitFactor);
  }
  resultsPresent_ = true;
}

void CFieldIntegrated::DefaultPatternContour() {
  ApplyDefaultPatternContour(contour_, Grid());
}

int CFieldIntegrated::CheckPatternContour() {
  std::string problem = kor::CheckPatternContour(contour_, Grid(), frequency_);
  if (problem.empty()) return 1;
  error_.SetErrorString(problem);
  return 0;
}

void CFieldIntegrated::CheckExistingDistribution() {
  if (error_.IsError()) return;
  if (fazName_.empty() || ampName_.empty()) {
    error_.SetError(kDistributionEmptyNameText);
    return;
  }
  FieldFileHeader amp;
  FieldFileHeader faz;
  if (!ReadDistributionHeader(ampName_, amp, error_) ||
      !ReadDistributionHeader(fazName_, faz, error_))
    return;
  // Unit names are not compared here, only the unit factors.
  if (amp.stepNumber != faz.stepNumber || amp.accuracy != faz.accuracy || amp.nX != faz.nX ||
      amp.nY != faz.nY || amp.time != faz.time || amp.delta != faz.delta || amp.xMin != faz.xMin ||
      amp.yMin != faz.yMin || amp.longUnitFactor != faz.longUnitFactor ||
      amp.timeUnitFactor != faz.timeUnitFactor) {
    error_.SetErrorString(platform::FormatC("Data in file {%s} and data in file {%s} is different ",
                                            ampName_.c_str(), fazName_.c_str()));
    return;
  }
  if (amp.accuracy != 8) {
    error_.SetErrorString(
        platform::FormatC("Accuracy data in file {%s} = %d and program accuracy = %d is different ",
                          ampName_.c_str(), amp.accuracy, 8));
    return;
  }
  // From here the .AMP header, not Setup, decides the grid, origin, step, time and unit names; the
  // unit factors stay as they were.
  lastStep_ = amp.stepNumber;
  lastTime_ = amp.time;
  delta_ = amp.delta;
  x0_ = amp.xMin;
  y0_ = amp.yMin;
  units_.longUnitName = amp.longUnitName;
  units_.timeUnitName = amp.timeUnitName;
  SetGridNY(amp.nY);
  SetGridNX(amp.nX);
}

void CFieldIntegrated::ReadDistributionFiles() {
  FreeResults();
  if (!ReadDistributionArrays(ampName_, fazName_, nX_, nY_, amplitude_, phase_, error_)) return;
  // An empty read leaves resultsPresent_ false, so FieldAt reads each point from the files.
  resultsPresent_ = !amplitude_.empty();
}

bool CFieldIntegrated::FieldAt(double x, double y, double& amplitude, double& phaseRadians) {
  amplitude = 0.0;
  phaseRadians = 0.0;
  if (error_.IsError()) return false;
  const int i = NearestNodeIndex(x, x0_, delta_);
  const int j = NearestNodeIndex(y, y0_, delta_);
  if (resultsPresent_) {
    const int64_t cell = BorderIndex(i, j);
    // A point outside the stored cells is not an error: it reports amplitude 0 and phase 0.
    if (cell < 0 || cell >= static_cast<int64_t>(amplitude_.size())) return true;
    amplitude = amplitude_[cell];
    phaseRadians = phase_[cell] * units_.angleUnitFactor;
    return true;
  }
  double phase = 0.0;
  if (!ReadDistributionValueAt(ampName_, fazName_, nX_, nY_, i, j, amplitude, phase, error_))
    return false;
  phaseRadians = phase * units_.angleUnitFactor;
  return true;
}

void CFieldIntegrated::WriteDirectionalPattern() {
  // The contour is checked and the writer begun before the results are prepared; the sides are
  // then sampled through FieldAt, and Commit runs only if that succeeded.
  if (error_.IsError() || !CheckPatternContour()) return;
  DirectionalPatternWriter writer;
  if (!writer.Begin(patternName_, frequency_, delta_, contour_, error_)) return;
  // Border storage computes results from the memory sums; the other modes read back the .AMP and
  // .FAZ files written when the window closed.
  if (borderFlag_)
    ComputeAmplitudePhase();
  else
    ReadDistributionFiles();
  if (error_.IsError()) return;
  IntegratedFieldSource source(*this);
  if (!writer.WriteSides(source, error_)) return;
  writer.Commit(error_);
}

void CFieldIntegrated::WriteDirectionalPatterns() {
  if (error_.IsError() || !activeFlag_) return;
  // Outside border storage, the grid is first taken from the .AMP and .FAZ headers, because the
  // contour defaults below depend on it.
  if (!borderFlag_) CheckExistingDistribution();
  if (error_.IsError()) return;
  // Defaults fill only unset contour values, and they stay in contour_ for later calls.
  DefaultPatternContour();
  if (frequencies_.size() < 2) {
    WriteDirectionalPattern();
    return;
  }
  const std::string base = PatternFileBase(patternName_);
  const int decimals = PatternFrequencyDecimals(frequencies_);
  const double requestFrequency = frequency_;
  // The loop stops at the first error; the request's frequency and pattern name are restored
  // afterwards.
  for (size_t k = 0; k < frequencies_.size() && !error_.IsError(); ++k) {
    currentFrequency_ = static_cast<int>(k);
    frequency_ = frequencies_[k];
    patternName_ = PatternFileNameForFrequency(base, decimals, frequency_);
    WriteDirectionalPattern();
  }
  currentFrequency_ = 0;
  frequency_ = requestFrequency;
  patternName_ = base + ".DAT";
}

}  // namespace kor
