#pragma once
// c2DArray: the far-field directional pattern of a two-dimensional array of
// emitters read from an emitter file (.DAT): amplitude and phase over a grid
// of angles, the directivity KND, Kip (KND relative to the same array with
// equal amplitudes and zero phases) or, above 400 emitters, the emitted
// power, and the normalised amplitudes. Results go to a result file beside
// the input and, for the grid pass, to a cache file ("<input>_Temp<sector>")
// that arrays of 400 and more emitters keep with a ".chk" signature.
//
// Errors are texts: any failure sets a sticky flag and the first text; every
// computing, reading or writing operation returns at once while it is set.
// Reset (at the start of every load) clears it. A result or cache file
// that cannot be written is no error: GetFileFailureText tells why.
//
// Threads: one thread uses an object at a time. The grid and integration
// passes evaluate the array factor and the element factors in an expression
// context that they bind to the calling thread for their duration (radians),
// never in the global one. The progress index and percent may be read, and
// the stop flag set, from any thread.

#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "graph_viewer/emitter.h"
#include "graph_viewer/owned_file.h"
#include "graph_viewer/pattern_cache_signature.h"

namespace platform {
class AtomicFileWriter;
}

namespace kor {

class RandomSequence;

class c2DArray {
 public:
  // Empty array, 400 angles over 0 to pi. Switches the calling thread's bound
  // expression context, if it has one, to radians.
  c2DArray();
  // Deletes the result file, and the cache file of an array of fewer than 400
  // emitters (a cache of 400 and more stays for the next run), each only
  // while it is still the file this object wrote.
  virtual ~c2DArray();
  c2DArray(const c2DArray&) = delete;
  c2DArray& operator=(const c2DArray&) = delete;

  // 1 (default): emitters radiate in the sectors of their lines; 0: every
  // emitter covers the whole circle. Also ends the cache and result names.
  // Set before LoadComputeWrite.
  void SetSectorFlag(int flag) { sectorFlag_ = flag; }
  int GetSectorFlag() const { return sectorFlag_; }

  // OpenInput, ComputePattern, SetOutputName.
  void LoadComputeWrite(const std::string& inputPath, const std::string& resultBase);
  // Resets the object and reads the emitter file. Does nothing while a large
  // array is frozen.
  void OpenInput(const std::string& inputPath);
  // Amplitude and phase over the grid (from a valid cache when there is one),
  // then KND, Kip and the normalisation.
  void ComputePattern();
  // New grid from a to b (radians) with the same angle count; recomputes and
  // rewrites the result and cache files. Nothing for a frozen large array.
  void SetAngleRange(double a, double b);
  // Result name "<base><sector flag>", then the result and cache files
  // (first the stale temporaries of the three names go).
  void SetOutputName(const std::string& resultBase);
  // Writes the result and cache files again when a file this object wrote
  // has gone from its name (another object on the same file removed it);
  // a frozen large array too.
  void RestoreRemovedFiles();

  double GetAmplitude(int index) const;  // normalised
  double GetAngle(int index) const;      // radians
  int GetAngleCount() const { return gridCount_; }
  int GetEmitterCount() const;
  double GetKnd() const;
  double GetKndDb() const;
  double GetKip() const;  // emitted power for a large array
  double GetKipDb() const;
  double GetNormalization() const { return normalisation_; }
  double GetFrequencyGHz() const { return frequencyHz_ / 1e9; }
  int IsLargeArray() const;
  int HasError() const { return errorFlag_; }
  std::string GetErrorText() const { return errorText_; }
  // Why the last writing of the result or cache file failed, with the
  // reason ("...: not a regular file"); empty when both were written. No
  // error: the pattern stands.
  const std::string& GetFileFailureText() const { return fileFailure_; }
  // Grid point being computed or read.
  int GetProgress() const { return progress_.load(std::memory_order_relaxed); }
  // Share of the current computation done, 0 to 100: the grid pass and, at
  // the first computation of a load, the KND integration, point for point
  // (the integration of a large array takes nearly all of the time).
  int GetProgressPercent() const;
  // A flag that another thread sets to stop the grid pass and the
  // integration early; they end with kStoppedText as the error, so nothing
  // is written. Null: no flag.
  void SetStopFlag(const std::atomic<int>* flag) { stop_ = flag; }
  static constexpr const char* kStoppedText = "Calculation stopped by the user";

  // Deviation tools.
  // Loads source, moves every emitter's amplitude, phase, X and Y at random
  // within the ranges (in this order, per emitter) and writes destination.
  void MakeDeviation(const std::string& source, const std::string& destination, double xRangeMm,
                     double yRangeMm, double amplitudePercent, double phaseDegrees,
                     RandomSequence& random);
  void WriteEmitterFile(const std::string& path);
  // The grid becomes the angles and required amplitudes of a required-pattern
  // file (.opt); emitterCount emitters are allocated.
  void ReadRequiredPattern(const std::string& path, int emitterCount);
  // ComputePattern, then the required and computed amplitudes side by side.
  void WriteDeviationFile(const std::string& path);
  void GetEmitter(int index, double& xMm, double& yMm, double& amplitude, double& phaseDegrees);
  void SetEmitter(int index, double xMm, double yMm, double amplitude, double phaseDegrees);
  // Sector and element expression of emitter index of other.
  void CopyEmitterShape(const c2DArray& other, int index);
  void SetFrequencyGHz(double frequencyGHz) { frequencyHz_ = frequencyGHz * 1e9; }
  void SetArrayExpression(const std::string& text);
  std::string GetArrayExpression() const { return arrayExpression_; }

 private:
  struct SinCos {
    double sin = 0.0;
    double cos = 0.0;
  };
  enum class CacheRead { kRead, kCorrupt, kOtherGrid };

  void Reset();
  void ReadEmitterFile();
  bool ReadEmitterLines(std::FILE* file);
  bool AllocAngleArrays();
  bool AllocEmitters(long long count);
  void FreeAngleArrays();
  // Sums of weight × sin and × cos of the emitters' arguments at phi.
  SinCos SinCosSum(double phi) const;
  SinCos UniformSinCosSum(double phi) const;
  void ComputeGrid();
  void ComputeKnd();
  bool Integrate();
  void WriteResultFile();
  // The emitter file part of the result and emitter files: the text of the
  // first failure, or an empty text.
  std::string WriteEmitterSection(std::FILE* file, const char* name) const;
  // Opens writer on path; false with the error set.
  bool OpenOutputFile(platform::AtomicFileWriter& writer, const std::string& path);
  void WriteCache();
  // Removes the temporary files that a program killed while writing the
  // result, cache or check file left (those a writer holds stay).
  void RemoveLeftoverTemporaries() const;
  // Keeps the first failure of this write: text, ": " and the reason.
  void NoteWriteFailure(const std::string& text, const platform::AtomicFileWriter& writer,
                        int errorNumber);
  CacheRead ReadCache();
  bool IsCacheValid();
  // The stored array-factor text counts as absent only when exactly "1.".
  bool HasArrayFactor() const { return arrayExpression_ != "1."; }
  // Evaluates the stored array factor (the evaluator strips it in place).
  bool EvaluateArrayFactor(double& value);
  bool HasGrid() const;
  bool IsFrozenLarge() const;
  bool EmitterIndexValid(int index) const;
  // Keeps the first error.
  void SetError(const std::string& text);
  // Integration points of the loaded array.
  int IntegrationCount() const;
  // True, with the error set, once the stop flag is set.
  bool Stopped();

  int sectorFlag_ = 1;
  std::atomic<int> progress_{0};
  // Points of the current computation done and in all (grid and integration).
  std::atomic<long long> workDone_{0};
  std::atomic<long long> workTotal_{0};
  const std::atomic<int>* stop_ = nullptr;
  int frozen_ = 0;
  int minimumIntegrationPoints_;
  std::string arrayExpression_;
  double knd_;
  double kip_;
  int kndComputed_ = 0;
  std::string cacheName_;
  std::string inputName_;
  // The emitter file as it was read; nothing when unknown or changed while read.
  std::optional<CacheSource> readSource_;
  std::string resultName_;
  std::string errorText_ = "No Error";
  std::string fileFailure_;
  double normalisation_ = -1.0;
  int gridCount_;
  std::vector<double> angles_;
  std::vector<double> amplitudes_;
  std::vector<double> required_;
  std::vector<double> phases_;
  double frequencyHz_ = 0.0;
  int errorFlag_ = 0;
  std::vector<cIzl> emitters_;
  OwnedFile writtenResult_;
  OwnedFile writtenCache_;
};

// Integration points for KND: 64 per radian of k·rmax plus one, between
// minimum (at least 16) and 4,000,000.
int IntegrationPointCount(double frequencyHz, double rMax, int minimum);

}  // namespace kor
