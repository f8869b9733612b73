#pragma once
// CKorVXH_IndanOutput: what the "#OUTPUT" section of a step asks for — the
// base name of the result files and the eleven names formed from it, whether
// topology and field files are written, the S-matrix request (file,
// frequency, time window) and the frequency-domain field distribution, which
// it hands to its embedded CFieldIntegrated.
//
// The task model clears the record (Reset), gives it the step's FREQ_UNIT
// and TIME_UNIT factors (SetUnitFactors), feeds it the section's lines
// (ParseLine), ends the section (CheckSection, MakePathsAbsolute) and then
// completes the S-matrix window (SetSMatrixWindow). After a calculated step
// the calculation object calls ComputeSMatrix; after a failed step the step
// loop calls WriteZeroSMatrixColumns.
//
// Names: '\' in names read from the task becomes '/'; a name is absolute
// when it begins with '/'; MakePathsAbsolute puts the task folder before
// every relative name.
//
// The flags that the solver application and the calculation thread share
// (field output, topology output, synchronisation, sound) are atomic.

#include <atomic>
#include <string>
#include <string_view>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/fields/field_integrated.h"

namespace kor {

class CKorVXH_BlockList;
class CKorVXH_IndanParam;

// The eleven result names of a step, in the order of their endings.
enum class OutputName : int {
  kSignal = 0,  // ".t"
  kFieldEx,     // ".ex"
  kFieldEy,     // ".ey"
  kFieldEm,     // ".em"
  kFieldEf,     // ".ef"
  kFieldHz,     // ".hz"
  kTopology,    // ".tt"
  kSMatrix,     // ".s"
  kQ,           // ".q"
  kIx,          // ".ix"
  kIy,          // ".iy"
};
inline constexpr int kOutputNameCount = 11;

// The ending of each result name, indexed by OutputName.
const char* OutputNameEnding(OutputName which);

// The units of the parameter record that the field-integration files use.
FieldIntegrationUnits FieldIntegrationUnitsOf(const CKorVXH_IndanParam& param);

class CKorVXH_IndanOutput {
 public:
  CKorVXH_IndanOutput();
  virtual ~CKorVXH_IndanOutput();
  CKorVXH_IndanOutput(const CKorVXH_IndanOutput&) = delete;
  CKorVXH_IndanOutput& operator=(const CKorVXH_IndanOutput&) = delete;

  // Error cleared, field integration reset, names empty, S-matrix request,
  // field and topology flags 0, window, frequency and unit factors 0. The
  // synchronisation and sound flags and the two S-matrix texts stay.
  void Reset();
  // Copies the numbers, flags, names (not the S-matrix texts), the field
  // integration and the error of other.
  void CopyFrom(const CKorVXH_IndanOutput& other);

  void SetUnitFactors(double freqUnitFactor, double timeUnitFactor);
  // One squeezed section line (a line end, if any, is ignored). Does nothing
  // while error is set; the record's error is copied into error.
  void ParseLine(std::string_view line, CKorLibError& error);
  // End of section: a FILE line is required.
  void CheckSection(CKorLibError& error);
  // taskFolder (no final '/', "" for the root) + '/' before every relative
  // name, the field-distribution names included.
  void MakePathsAbsolute(const std::string& taskFolder);
  // 1 when the signal name is not empty and begins with '/'.
  int IsBaseNameAbsolute() const;

  // After a calculated step whose signal file is flushed: the S-matrix
  // column(s) into the S-matrix file. Failures go to the S-matrix error text
  // (a wideband failure also to the record's error); remarks to the warning
  // text.
  void ComputeSMatrix();
  // After a failed step: a column of zeros at the S-matrix frequency for
  // each input the step drives (its signal is not the number 0); the other
  // columns keep what they hold. head is the step's block list (borrowed,
  // may be null). 1 stored, -1 storing failed, 0 nothing to store (no
  // request, no driven input, or an input whose signal comes from a "["
  // port signal file).
  int WriteZeroSMatrixColumns(const CKorVXH_BlockList* head) const;

  CFieldIntegrated* GetFieldIntegrated() { return &fieldIntegrated_; }
  const CFieldIntegrated* GetFieldIntegrated() const { return &fieldIntegrated_; }

  // Names.
  const std::string& GetOutputName(OutputName which) const {
    return names_[static_cast<int>(which)];
  }
  const std::string& GetSignalFileName() const { return GetOutputName(OutputName::kSignal); }
  const std::string& GetFieldFileName() const { return GetOutputName(OutputName::kFieldEx); }
  const std::string& GetTopologyFileName() const { return GetOutputName(OutputName::kTopology); }
  const std::string& GetSMatrixFileName() const { return GetOutputName(OutputName::kSMatrix); }

  // S-matrix request: frequency in hertz, window in seconds (window end -1
  // while the SMATRIX line gave no window).
  int IsSMatrixRequested() const { return sMatrixRequested_; }
  double GetSMatrixFrequency() const { return sMatrixFrequency_; }
  double GetSMatrixWindowStart() const { return windowStart_; }
  double GetSMatrixWindowEnd() const { return windowEnd_; }
  void SetSMatrixWindow(double start, double end) {
    windowStart_ = start;
    windowEnd_ = end;
  }
  double GetFreqUnitFactor() const { return freqUnitFactor_; }
  double GetTimeUnitFactor() const { return timeUnitFactor_; }
  const std::string& GetSMatrixErrorText() const { return sMatrixErrorText_; }
  const std::string& GetSMatrixWarningText() const { return sMatrixWarningText_; }

  // Flags.
  int GetFieldOutput() const { return fieldOutput_.load(std::memory_order_relaxed); }
  void SetFieldOutput(int flag) { fieldOutput_.store(flag, std::memory_order_relaxed); }
  int GetTopologyOutput() const { return topologyOutput_.load(std::memory_order_relaxed); }
  void SetTopologyOutput(int flag) { topologyOutput_.store(flag, std::memory_order_relaxed); }
  int GetSynchronisation() const { return synchronisation_.load(std::memory_order_relaxed); }
  void SetSynchronisation(int flag) { synchronisation_.store(flag, std::memory_order_relaxed); }
  int GetSound() const { return sound_.load(std::memory_order_relaxed); }
  void SetSound(int flag) { sound_.store(flag, std::memory_order_relaxed); }

  const CKorLibError& GetError() const { return error_; }
  int HasError() const { return error_.IsError(); }
  std::string GetErrorText() const { return error_.GetText(); }

 private:
  void Dispatch(std::string_view line);
  void ParseFileLine(std::string_view line, size_t pos);
  void ParseSMatrixLine(std::string_view line, size_t pos);
  void ParseDistributionLine(std::string_view line, size_t pos, bool inMemory);
  // The next field of line from pos, without blanks; false with the error
  // set when the line has no further ';'.
  bool TakeField(std::string_view line, size_t& pos, std::string& field);
  // The next field evaluated; false with the error set.
  bool TakeValue(std::string_view line, size_t& pos, double& value);
  void SetBaseName(const std::string& base);

  double windowStart_ = 0.0;
  double windowEnd_ = 0.0;
  double sMatrixFrequency_ = 0.0;
  double freqUnitFactor_ = 0.0;
  double timeUnitFactor_ = 0.0;
  int sMatrixRequested_ = 0;
  std::atomic<int> fieldOutput_{0};
  std::atomic<int> topologyOutput_{0};
  std::atomic<int> synchronisation_{0};
  std::string names_[kOutputNameCount];
  std::string sMatrixErrorText_;
  std::string sMatrixWarningText_;
  std::atomic<int> sound_{1};
  CKorLibError error_;
  CFieldIntegrated fieldIntegrated_;
};

}  // namespace kor
