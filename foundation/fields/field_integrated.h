#pragma once
// CFieldIntegrated: the frequency-domain picture of a running calculation.
// For a FIELD_DISTRIBUTION request it sums, at every node, field·cos(2πft)·dt
// and field·sin(2πft)·dt over the window [Tmin, Tmax]; at the end of the
// window the sums become amplitude 2·√(C² + S²)/(Tmax − Tmin) and phase
// atan2(S, C) (so a node field A·cos(2πft + φ) gives A and −φ), which go into
// the field-distribution files and the directional-pattern emitter files.
//
// Two ways of keeping the sums:
//   FIELD_DISTRIBUTION    in the .SIN and .COS files, updated in place after
//                         every time step of the window;
//   FIELD_DISTRIBUTION_M  in memory (SetMultiStep): the whole grid, or only a
//                         frame three nodes thick around the pattern contour
//                         (always with a frequency list of 2 to 99 entries,
//                         when the run forces it (SetForceBorder), or when
//                         the whole grid would take over a quarter of the
//                         available memory).
//
// Use: the #OUTPUT parser fills the request (SetDistributionName,
// SetFrequency, SetWindowStart, SetWindowEnd, SetMultiStep); the calculation
// calls Setup and SetComponentStride before its time loop (then, for a
// frequency list, ParseFrequencyList and AllocateIntegrals), AccumulateStep
// after every time step, and the export command FinishAndWrite. Every
// operation returns at once while the error holder is set; accumulating and
// writing also while no request is active. Used by one calculation thread
// (or the user-interface thread while no calculation runs); no lock.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/fields/field_file_header.h"
#include "foundation/fields/pattern_contour.h"

namespace kor {

// What the files take from the step's parameter record.
struct FieldIntegrationUnits {
  std::string longUnitName = "mm";
  double longUnitFactor = 0.001;  // metres per length unit
  std::string timeUnitName = "s";
  double timeUnitFactor = 1.0;   // seconds per time unit
  double angleUnitFactor = 1.0;  // radians per angle unit of the task
};

class CFieldIntegrated {
 public:
  static constexpr int kMaxFrequencies = 99;

  CFieldIntegrated();
  virtual ~CFieldIntegrated();
  CFieldIntegrated(const CFieldIntegrated&) = delete;
  CFieldIntegrated& operator=(const CFieldIntegrated&) = delete;

  // --- Request (from the #OUTPUT section) ---
  // Reset, then the .SIN, .COS, .FAZ, .AMP and .DAT names from the base name
  // ('\' becomes '/') and the active flag. Empty: "Bad file name, lenght < 1".
  void SetDistributionName(const std::string& name);
  void SetDistributionFileNames(const std::string& base);
  void SetFrequency(double hz) { frequency_ = hz; }
  void SetWindowStart(double seconds) { windowStart_ = seconds; }
  void SetWindowEnd(double seconds) { windowEnd_ = seconds; }
  // Sums in memory (FIELD_DISTRIBUTION_M); after SetDistributionName.
  void SetMultiStep() { memoryFlag_ = 1; }
  // Memory sums always in the border frame (the run's KOR_FORCE_BORDER); a
  // choice of the run, so Reset keeps it. Takes effect at the next
  // allocation (Setup).
  void SetForceBorder(bool on) { forceBorder_ = on; }
  // Unless the names are absolute, puts folder + '/' before each.
  void MakePathsAbsolute(const std::string& folder);
  // 1 when the .AMP name begins with '/'.
  int IsAbsolutePath() const;
  // Frees the arrays, clears the request, the flags, the contour, the
  // frequency list, the sizes, the names and the error.
  void Reset();
  // Reset, then the request, sizes, names, units, error and flags of other;
  // the sums of a whole-grid memory request are copied too.
  void CopyFrom(const CFieldIntegrated& other);

  // --- Queries ---
  int IsActive() const { return activeFlag_; }
  int IsMultiStep() const { return memoryFlag_; }
  // 1 from the first time step inside the window until the window ended: a
  // calculation that ends with this set never reached Tmax.
  int IsInsideWindow() const { return insideWindow_; }
  double GetWindowStart() const { return windowStart_; }
  double GetWindowEnd() const { return windowEnd_; }
  std::string GetPatternFileName() const { return patternName_; }
  const CKorLibError& GetError() const { return error_; }
  int HasError() const { return error_.IsError(); }
  std::string GetErrorText() const { return error_.GetText(); }
  int IsBorderStorage() const { return borderFlag_; }
  const BorderFrame& GetBorderFrame() const { return frame_; }
  const std::vector<double>& GetFrequencies() const { return frequencies_; }
  const std::vector<double>& GetCosSums() const { return cosSums_; }
  const std::vector<double>& GetSinSums() const { return sinSums_; }

  // --- Step set-up ---
  // Only when active: grid, units and dt of the step, the window state
  // cleared, SetGridSize (which allocates memory sums), then for
  // FIELD_DISTRIBUTION the zero-filled .SIN and .COS files.
  void Setup(int nX, int nY, double delta, double x0, double y0, const FieldIntegrationUnits& units,
             double dt);
  // Doubles per node in the array AccumulateStep gets (2 until set).
  void SetComponentStride(int n);
  void SetGridSize(int nX, int nY);
  void SetGridNX(int nX);  // "Bad nX < 1" and the old size kept below 1
  void SetGridNY(int nY);  // "Bad nY < 1"
  // Up to 99 numbers (separated by white space) times factor, from a text of
  // 1 to 2047 characters; the first non-number ends the list.
  void ParseFrequencyList(const std::string& text, double factor);
  // Chooses whole-grid or border storage and allocates zeroed memory sums
  // (FIELD_DISTRIBUTION_M only).
  void AllocateIntegrals();

  // --- During the calculation ---
  // After every time step: t in seconds, the step number, and values[0] the
  // integrated component of node 0 (node n at values[n·stride], rows of nX
  // nodes one after another). Requires: values covers nX·nY nodes. The first
  // step at or after Tmax ends the window and writes the files without
  // adding its own values.
  void AccumulateStep(double t, int step, const double* values);
  // Writes the pattern files again with the units given (export command).
  void FinishAndWrite(const FieldIntegrationUnits& units);

  // --- Outputs (each does its work only in its own storage mode) ---
  void WriteDistributionFiles();            // .AMP, .FAZ from .SIN, .COS
  void WriteDistributionFilesFromMemory();  // .AMP, .FAZ from whole-grid memory sums
  void WriteDirectionalPatterns();          // every .DAT of the request
  void WriteDirectionalPattern();           // the .DAT of the current frequency
  // Amplitude and phase (radians) of the node nearest to (x, y), from the
  // result arrays or, when those are absent, from the .AMP and .FAZ files.
  // False (error set) when the files cannot be read.
  bool FieldAt(double x, double y, double& amplitude, double& phaseRadians);
  // Cell of node (i, j) in the storage of one frequency, or -1.
  int64_t BorderIndex(int i, int j) const;

 private:
  int ChooseBorderMode(uint64_t availableBytes) const;
  void ComputeBorderRegion();
  void AccumulateFull(const double* values, double c, double s);
  void AccumulateBorder(const double* values, double c, double s, int64_t offset);
  void ComputeAmplitudePhase();
  void DefaultPatternContour();
  int CheckPatternContour();
  void CheckExistingDistribution();
  void ReadDistributionFiles();
  void FreeSums();
  void FreeResults();
  // Whether the memory sums hold one cell per node of the grid nX by nY.
  // The export reads the grid from existing .AMP and .FAZ files, which may
  // describe another grid than the sums of a stopped step were made for.
  bool WholeGridSumsFit() const;
  PatternGrid Grid() const;
  FieldFileHeader DistributionHeader(int stepNumber, double time) const;

  std::vector<double> sinSums_;
  std::vector<double> cosSums_;
  bool sumsAllocated_ = false;
  int memoryFlag_ = 0;
  int insideWindow_ = 0;
  int lastStep_ = 0;
  double dt_ = 0.0;
  double lastTime_ = 0.0;
  std::vector<double> amplitude_;
  std::vector<double> phase_;  // in the task's angle unit
  bool resultsPresent_ = false;
  double delta_ = 0.0;
  PatternContour contour_;
  double x0_ = 0.0;
  double y0_ = 0.0;
  FieldIntegrationUnits units_;
  int activeFlag_ = 0;
  int nY_ = 0;
  int nX_ = 0;
  std::vector<double> frequencies_;
  int currentFrequency_ = 0;
  int borderFlag_ = 0;
  bool forceBorder_ = false;
  BorderFrame frame_;
  int stride_ = 2;
  CKorLibError error_;
  double frequency_ = 0.0;
  double windowStart_ = 0.0;
  double windowEnd_ = 0.0;
  std::string patternName_;
  std::string sinName_;
  std::string cosName_;
  std::string fazName_;
  std::string ampName_;
};

}  // namespace kor
