/*
 * Accumulates cosine- and sine-weighted sums of a time-stepped field at every grid node over a
 * time window, and starts the amplitude, phase and pattern outputs when the window closes. The
 * sums are kept either in .SIN/.COS files or in memory vectors. SetDistributionFileNames resets
 * the object, derives the five file names and activates the request. Setup then stores the step's
 * grid, units and dt, and either allocates memory sums through SetGridSize and AllocateIntegrals
 * or creates zeroed sum files. AccumulateStep, called after each time step, opens and closes the
 * window and sends values to the storage chosen by memoryFlag_, borderFlag_ and the frequency
 * list.
 */
#include "foundation/fields/field_integrated.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "foundation/fields/field_distribution_file.h"
#include "foundation/numbers/truncated_pi.h"
#include "platform/c_locale.h"
#include "platform/memory.h"
#include "platform/paths.h"

namespace kor {

namespace {

constexpr const char* kNoSumsText = "Isn't initial prSin or prCos Array for Field Integrate";
constexpr const char* kCosAllocText = "Error when init array for Cos Field integrate";
constexpr const char* kSinAllocText = "Error when init array for Sin Field integrate";

// Phase angle of frequency f at time t, formed as the stored sums expect.
double PhaseAngle(double t, double f) {
  // For t = 0.25 and f = 1 the angle is 0.5·π, a quarter cycle, so the cosine factor is near 0 and
  // the sine factor near 1.
  return (t + t) * kPiTruncated * f;
}

}  // namespace

CFieldIntegrated::CFieldIntegrated() {
  Reset();
}

CFieldIntegrated::~CFieldIntegrated() = default;

void CFieldIntegrated::FreeSums() {
  // While the flag is false, AccumulateFull reports kNoSumsText until AllocateIntegrals runs
  // again.
  sinSums_ = {};
  cosSums_ = {};
  sumsAllocated_ = false;
}

void CFieldIntegrated::FreeResults() {
  amplitude_ = {};
  phase_ = {};
  resultsPresent_ = false;
}

void CFieldIntegrated::Reset() {
  // forceBorder_, stride_, units_, delta_, x0_, y0_, lastStep_ and lastTime_ are not touched here
  // and keep their values.
  FreeSums();
  FreeResults();
  memoryFlag_ = 0;
  activeFlag_ = 0;
  insideWindow_ = 0;
  dt_ = 0.0;
  contour_ = PatternContour{};
  frequencies_.clear();
  currentFrequency_ = 0;
  borderFlag_ = 0;
  frame_ = BorderFrame{};
  frequency_ = 0.0;
  windowStart_ = 0.0;
  windowEnd_ = 0.0;
  nX_ = 0;
  nY_ = 0;
  patternName_.clear();
  sinName_.clear();
  cosName_.clear();
  fazName_.clear();
  ampName_.clear();
  error_.Clear();
}

void CFieldIntegrated::SetDistributionName(const std::string& name) {
  SetDistributionFileNames(name);
}

void CFieldIntegrated::SetDistributionFileNames(const std::string& base) {
  // Reset runs first, so a new name also drops memoryFlag_ and the frequency list, and
  // SetMultiStep must follow. Example: base "res\f1" gives "res/f1.SIN" through "res/f1.DAT".
  Reset();
  if (base.empty()) {
    error_.SetError("Bad file name, lenght < 1");
    return;
  }
  const std::string name = platform::ForwardSlashes(base);
  sinName_ = name + ".SIN";
  cosName_ = name + ".COS";
  fazName_ = name + ".FAZ";
  ampName_ = name + ".AMP";
  patternName_ = name + ".DAT";
  activeFlag_ = 1;
}

int CFieldIntegrated::IsAbsolutePath() const {
  return !ampName_.empty() && ampName_[0] == '/' ? 1 : 0;
}

void CFieldIntegrated::MakePathsAbsolute(const std::string& folder) {
  // An empty folder would turn a relative name into one at the root.
  if (folder.empty() || IsAbsolutePath()) return;
  for (std::string* name : {&patternName_, &sinName_, &cosName_, &fazName_, &ampName_})
    *name = folder + "/" + *name;
}

void CFieldIntegrated::CopyFrom(const CFieldIntegrated& other) {
  // borderFlag_, frame_ and the frequency list stay as Reset cleared them, and delta_, x0_, y0_
  // and stride_ keep this object's own values, because none of them is copied below.
  Reset();
  dt_ = other.dt_;
  windowStart_ = other.windowStart_;
  windowEnd_ = other.windowEnd_;
  frequency_ = other.frequency_;
  nX_ = other.nX_;
  nY_ = other.nY_;
  contour_ = other.contour_;
  patternName_ = other.patternName_;
  sinName_ = other.sinName_;
  cosName_ = other.cosName_;
  fazName_ = other.fazName_;
  ampName_ = other.ampName_;
  units_ = other.units_;
  error_.CopyFrom(other.error_);
  activeFlag_ = other.activeFlag_;
  insideWindow_ = other.insideWindow_;
  memoryFlag_ = other.memoryFlag_;
  forceBorder_ = other.forceBorder_;
  // Only whole-grid sums have the grid's size; border sums belong to a frame
  // this copy has not computed, so they are not copied.
  if (memoryFlag_ && nX_ > 1 && nY_ > 1 && !other.borderFlag_ && other.sumsAllocated_) {
    // If the sine copy fails, the cosine sums are emptied too, so both vectors keep the same size
    // and sumsAllocated_ stays false.
    try {
      cosSums_ = other.cosSums_;
    } catch (const std::bad_alloc&) {
      error_.SetError(kCosAllocText);
      return;
    }
    try {
      sinSums_ = other.sinSums_;
    } catch (const std::bad_alloc&) {
      cosSums_ = {};
      error_.SetError(kSinAllocText);
      return;
    }
    sumsAllocated_ = true;
  }
}

void CFieldIntegrated::Setup(int nX, int nY, double delta, double x0, double y0,
                             const FieldIntegrationUnits& units, double dt) {
  if (error_.IsError() || !activeFlag_) return;
  dt_ = dt;
  x0_ = x0;
  y0_ = y0;
  delta_ = delta;
  insideWindow_ = 0;
  lastStep_ = 0;
  lastTime_ = 0.0;
  units_ = units;
  FreeResults();
  // In memory mode this allocates with the frequency list as it stands now; a list parsed later
  // needs another AllocateIntegrals call.
  SetGridSize(nX, nY);
  if (memoryFlag_ || error_.IsError()) return;
  // In file mode only, both sum files start zero-filled under a step-0, time-0 header.
  const FieldFileHeader header = DistributionHeader(0, 0.0);
  if (!CreateZeroDistributionFile(sinName_, header, error_)) return;
  CreateZeroDistributionFile(cosName_, header, error_);
}

void CFieldIntegrated::SetComponentStride(int n) {
  if (n > 0) stride_ = n;
}

void CFieldIntegrated::SetGridNX(int nX) {
  if (nX < 1) {
    error_.SetError("Bad nX < 1");
    return;
  }
  nX_ = nX;
}

void CFieldIntegrated::SetGridNY(int nY) {
  if (nY < 1) {
    error_.SetError("Bad nY < 1");
    return;
  }
  nY_ = nY;
}

void CFieldIntegrated::SetGridSize(int nX, int nY) {
  SetGridNX(nX);
  SetGridNY(nY);
  AllocateIntegrals();
}

void CFieldIntegrated::ParseFrequencyList(const std::string& text, double factor) {
  frequencies_.clear();
  if (text.empty() || text.size() > 2047) return;
  const char* p = text.c_str();
  for (;;) {
    double value = 0.0;
    int consumed = 0;
    // %n counts the characters consumed, leading white space included. The loop ends at the first
    // text that does not convert, or at the end of the string, and values past the 99th are
    // dropped. Example: "1.5 2 x 3" with factor 1e6 gives 1.5e6 and 2e6. A one-entry list is
    // treated like no list.
    if (platform::SscanfC(p, "%lg%n", &value, &consumed) != 1) break;
    if (static_cast<int>(frequencies_.size()) < kMaxFrequencies)
      frequencies_.push_back(value * factor);
    p += consumed;
  }
}

int CFieldIntegrated::ChooseBorderMode(uint64_t availableBytes) const {
  // A list of two or more frequencies needs border storage, because AccumulateBorder is the only
  // path that keeps one block per frequency.
  if (forceBorder_) return 1;
  if (frequencies_.size() > 1) return 1;
  // Two sums and two result arrays of doubles per node.
  const uint64_t wholeGridBytes = static_cast<uint64_t>(nX_) * 32 * static_cast<uint64_t>(nY_);
  // Grids under 32 nodes in either direction always use whole-grid storage. Example: 1000 × 1000
  // nodes need 32,000,000 bytes, so border storage is chosen when less than 128,000,000 bytes are
  // available.
  return nX_ >= 32 && nY_ >= 32 && wholeGridBytes > availableBytes / 4 ? 1 : 0;
}

void CFieldIntegrated::ComputeBorderRegion() {
  frame_ = ComputeBorderFrame(contour_, Grid());
}

void CFieldIntegrated::AllocateIntegrals() {
  if (error_.IsError() || !activeFlag_ || !memoryFlag_ || nX_ < 1 || nY_ < 1) return;
  FreeSums();
  const uint64_t available = platform::AvailableMemoryBytes();
  borderFlag_ = ChooseBorderMode(available);
  // The frame is cleared before the mode is decided, so a whole-grid allocation never keeps the
  // frame of an earlier allocation.
  frame_ = BorderFrame{};
  if (borderFlag_) ComputeBorderRegion();
  // Example: a 1554-cell frame with 10 frequencies gives 15,540 cells per vector, with block k
  // starting at k·1554; a 200 × 100 whole grid gives 20,000.
  const int64_t perFrequency = borderFlag_ ? frame_.cellCount : static_cast<int64_t>(nX_) * nY_;
  const int64_t blocks = frequencies_.size() > 1 ? static_cast<int64_t>(frequencies_.size()) : 1;
  const int64_t cells = perFrequency * blocks;  // below 2^31 · 2^31 · 99: no overflow
  // Linux overcommits: ask for the memory before taking it.
  if (static_cast<uint64_t>(cells) * 2 * sizeof(double) > available) {
    error_.SetError(kCosAllocText);
    return;
  }
  try {
    cosSums_.assign(static_cast<size_t>(cells), 0.0);
  } catch (const std::bad_alloc&) {
    error_.SetError(kCosAllocText);
    return;
  }
  try {
    sinSums_.assign(static_cast<size_t>(cells), 0.0);
  } catch (const std::bad_alloc&) {
    cosSums_ = {};
    error_.SetError(kSinAllocText);
    return;
  }
  sumsAllocated_ = true;
}

int64_t CFieldIntegrated::BorderIndex(int i, int j) const {
  // Whole-grid cells are row-major: with nX = 200, node (3, 2) is cell 403.
  if (borderFlag_) return frame_.CellOf(i, j);
  if (i < 0 || i >= nX_ || j < 0 || j >= nY_) return -1;
  return static_cast<int64_t>(j) * nX_ + i;
}

bool CFieldIntegrated::WholeGridSumsFit() const {
  return sumsAllocated_ &&
         static_cast<int64_t>(cosSums_.size()) == static_cast<int64_t>(nX_) * nY_ &&
         sinSums_.size() == cosSums_.size();
}

void CFieldIntegrated::AccumulateFull(const double* values, double c, double s) {
  // Whole-grid sums must match nX·nY exactly, because the loop below indexes them by node number;
  // border storage is checked inside AccumulateBorder.
  if (!sumsAllocated_ || (!borderFlag_ && !WholeGridSumsFit())) {
    error_.SetError(kNoSumsText);
    return;
  }
  if (borderFlag_) {
    AccumulateBorder(values, c, s, 0);
    return;
  }
  const int64_t cells = static_cast<int64_t>(nX_) * nY_;
  const int64_t stride = stride_;
  const double dt = dt_;
  double* cosSums = cosSums_.data();
  double* sinSums = sinSums_.data();
  for (int64_t n = 0; n < cells; ++n) {
    // Node n's component sits at values[n·stride], so with the default stride 2, node 5 is read
    // from values[10].
    const double value = values[n * stride];
    cosSums[n] = AddIntegrationTerm(cosSums[n], c, value, dt);
    sinSums[n] = AddIntegrationTerm(sinSums[n], s, value, dt);
  }
}

void CFieldIntegrated::AccumulateBorder(const double* values, double c, double s, int64_t offset) {
  if (!sumsAllocated_ || !borderFlag_) return;
  // Frequencies listed after the sums were allocated have no block.
  if (offset < 0 || offset + frame_.cellCount > static_cast<int64_t>(cosSums_.size())) return;
  const int64_t stride = stride_;
  const double dt = dt_;
  double* cosSums = cosSums_.data() + offset;
  double* sinSums = sinSums_.data() + offset;
  // Only frame nodes are visited, and a node listed in two overlapping bands adds its term to the
  // cell of each band.
  for (const BorderFrame::Point& point : frame_.walk) {
    const double value = values[point.node * stride];
    cosSums[point.cell] = AddIntegrationTerm(cosSums[point.cell], c, value, dt);
    sinSums[point.cell] = AddIntegrationTerm(sinSums[point.cell], s, value, dt);
  }
}

void CFieldIntegrated::AccumulateStep(double t, int step, const double* values) {
  if (error_.IsError() || !activeFlag_) return;
  // Time and step are recorded even outside the window; they become the step number and time in
  // the .AMP and .FAZ headers.
  lastTime_ = t;
  lastStep_ = step;
  // Example with window [1, 2]: a step at 0.9 is skipped, the step at 1.0 opens the window and is
  // summed, and the first step at 2.0 or later closes it. A step exactly at Tmax while still
  // outside opens the window and is summed.
  if (!insideWindow_) {
    if (t < windowStart_ || t > windowEnd_) return;
    insideWindow_ = 1;
  } else if (t >= windowEnd_) {
    insideWindow_ = 0;
    // The first writer acts only in file mode and the second only for whole-grid memory sums; the
    // pattern writer runs in every mode.
    WriteDistributionFiles();
    WriteDistributionFilesFromMemory();
    WriteDirectionalPatterns();
    return;
  }
  if (!memoryFlag_) {
    const double angle = PhaseAngle(t, frequency_);
    const FieldFileHeader header = DistributionHeader(0, 0.0);
    if (!AddToDistributionSumFile(cosName_, header, values, stride_, std::cos(angle), dt_, error_))
      return;
    AddToDistributionSumFile(sinName_, header, values, stride_, std::sin(angle), dt_, error_);
    return;
  }
  // With two or more frequencies, each one gets its own phase angle and its own block of
  // frame_.cellCount cells.
  if (frequencies_.size() >= 2) {
    for (size_t k = 0; k < frequencies_.size(); ++k) {
      const double angle = PhaseAngle(t, frequencies_[k]);
      AccumulateBorder(values, std::cos(angle), std::sin(angle),
                       static_cast<int64_t>(k) * frame_.cellCount);
    }
  } else {
    const double angle = PhaseAngle(t, frequency_);
    AccumulateFull(values, std::cos(angle), std::sin(angle));
  }
}

void CFieldIntegrated::FinishAndWrite(const FieldIntegrationUnits& units) {
  // Only the pattern files are rewritten; the angle factor of the new units is used when phases
  // are computed and turned into radians.
  if (error_.IsError() || !activeFlag_) return;
  units_ = units;
  WriteDirectionalPatterns();
}

PatternGrid CFieldIntegrated::Grid() const {
  return PatternGrid{nX_, nY_, delta_, x0_, y0_};
}

FieldFileHeader CFieldIntegrated::DistributionHeader(int stepNumber, double time) const {
  FieldFileHeader header;
  header.stepNumber = stepNumber;
  header.time = time;
  header.delta = delta_;
  header.xMin = x0_;
  header.yMin = y0_;
  header.accuracy = 8;
  header.longUnitName = units_.longUnitName;
  header.longUnitFactor = units_.longUnitFactor;
  header.timeUnitName = units_.timeUnitName;
  header.timeUnitFactor = units_.timeUnitFactor;
  header.nX = nX_;
  header.nY = nY_;
  return header;
}

}  // namespace kor
