#pragma once
// CKorVXH_IndanParam: what the "#PARM" section of a step says — the units in
// force, the grid box and cell size, the time interval and time step, the
// working frequency — and the grid derived from them. Values are kept in
// metres, seconds and hertz. Node n = column + nX * row; node (column, row)
// lies at (X_MIN + column * DELTA, Y_MIN + row * DELTA); indices are 64-bit.
//
// The task model feeds the record one section line at a time for steps
// 1 .. n in order (ClearSeenMask at the start of each step's section,
// ParseLine per line, Validate at its end), so units and values of earlier
// steps stay in force while every step must state the required keys itself.
//
// The angle unit also switches the trigonometric mode of the evaluation
// context current on the calling thread (never another thread's context):
// construction, Reset and destruction set radians, ANGLE_UNIT "gradus"
// degrees.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/sections/unit_tables.h"

namespace kor {

// Bits of the seen mask: keys met in the current step's section.
enum ParamSeenBit : uint32_t {
  kSeenXMin = 1,
  kSeenXMax = 2,
  kSeenYMin = 4,
  kSeenYMax = 8,
  kSeenDelta = 16,
  kSeenTime = 32,
  kSeenFreq = 64,
  kSeenHeight = 128,
  kSeenMechanicalTimeStep = 256,
};
constexpr uint32_t kRequiredParamKeys = 127;  // X_MIN .. FREQ

// Time step per metre of cell size: sqrt(5.56325027971928e-18) seconds.
constexpr double kTimeStepPerMetre = 2.358654336633344e-9;
// DELTA_T_MECHANICAL when no line gives it: the largest single-precision value.
constexpr double kNoMechanicalTimeStep = 3.4028234663852886e38;

class CKorVXH_IndanParam {
 public:
  CKorVXH_IndanParam();
  virtual ~CKorVXH_IndanParam();
  CKorVXH_IndanParam(const CKorVXH_IndanParam&) = delete;
  CKorVXH_IndanParam& operator=(const CKorVXH_IndanParam&) = delete;

  // Defaults again (mm, s, GHz, radian, Tl, m3; all values 0), error cleared,
  // evaluation context in radians.
  void Reset();
  // Copies the error, units, values, nX, nY and the values as written; not
  // the seen mask.
  void CopyFrom(const CKorVXH_IndanParam& other);

  // One squeezed section line (its line end, if any, is ignored). Does
  // nothing while error is set; the record's error is copied into error.
  void ParseLine(std::string_view line, CKorLibError& error);
  // End-of-section checks, then the grid is derived and X_MAX, Y_MAX are
  // aligned to it. Does nothing while error is set.
  void Validate(CKorLibError& error);
  // Start of a step's section: no key met yet.
  void ClearSeenMask() { seenMask_ = 0; }
  uint32_t GetSeenMask() const { return seenMask_; }
  const CKorLibError& GetError() const { return error_; }

  // Grid. GetNX: nX when derived, else 0 for a cell size below the smallest
  // normal float, else int((X_MAX - X_MIN) / DELTA) + 1; 0 when that does
  // not fit an int. GetNY likewise.
  int GetNX() const;
  int GetNY() const;
  // Coordinates of node index in metres. Requires GetNX() > 0 (else X_MIN,
  // Y_MIN).
  double NodeX(int64_t index) const;
  double NodeY(int64_t index) const;
  // Index of the node nearest to (x, y) clamped into the box; within half a
  // cell of X_MAX (X_MIN) the last (first) node of the row. -1 while no grid
  // is derived.
  int64_t NearestNode(double x, double y) const;
  // The same with 1.5 cells: the second-to-last or second node of the row.
  int64_t NearestInnerNode(double x, double y) const;
  // 1 when (x, y) lies in the box enlarged by DELTA / 2 and its nearest node
  // is valid.
  int IsInsideGrid(double x, double y) const;
  // 1 when 0 <= index < nX * nY.
  int IsValidNode(int64_t index) const;

  void GetBounds(double& xMin, double& xMax, double& yMin, double& yMax) const;
  double GetDelta() const { return delta_; }
  double GetTmin() const { return tMin_; }
  double GetTmax() const { return tMax_; }
  double GetTimeStep() const { return dt_; }
  double GetFreq() const { return freq_; }
  double GetHeight() const { return height_; }
  double GetXMaxAsWritten() const { return xMaxWritten_; }
  double GetYMaxAsWritten() const { return yMaxWritten_; }
  double GetMechanicalTimeStep() const { return mechanicalTimeStep_; }
  // Number of time steps (Tmax - Tmin) / dt truncated; 0 when below 1, above
  // 2147483647 or not a number.
  int GetStepCount() const;

  // Unit words and factors (a value in SI units divided by the factor is in
  // the task's unit).
  const std::string& GetUnitName(UnitKind kind) const { return units_[Index(kind)].word; }
  double GetUnitFactor(UnitKind kind) const { return units_[Index(kind)].factor; }
  const std::string& GetLongUnitName() const { return GetUnitName(UnitKind::kLength); }
  double GetLongUnitFactor() const { return GetUnitFactor(UnitKind::kLength); }
  double GetTimeUnitFactor() const { return GetUnitFactor(UnitKind::kTime); }
  double GetAngleUnitFactor() const { return GetUnitFactor(UnitKind::kAngle); }
  const std::string& GetFreqUnitName() const { return GetUnitName(UnitKind::kFrequency); }
  double GetFreqUnitFactor() const { return GetUnitFactor(UnitKind::kFrequency); }

 private:
  struct Unit {
    std::string word;
    double factor = 1.0;
  };
  static int Index(UnitKind kind) { return static_cast<int>(kind); }

  void SetDefaults();
  void Dispatch(std::string_view line);
  void ParseUnitLine(std::string_view line, UnitKind kind);
  bool TakeValue(std::string_view line, size_t& pos, double& value);
  bool UnitWrittenAfterItsValue(std::string_view line, UnitKind kind);
  bool CheckValues(CKorLibError& error) const;
  bool DeriveAxis(const char* axis, double minimum, double maximumWritten, double& maximum,
                  int& count);

  CKorLibError error_;
  Unit units_[kUnitKindCount];
  double delta_ = 0.0;
  double freq_ = 0.0;
  double height_ = 0.0;
  double dt_ = 0.0;
  double xMin_ = 0.0;
  double xMax_ = 0.0;
  double yMin_ = 0.0;
  double yMax_ = 0.0;
  double tMin_ = 0.0;
  double tMax_ = 0.0;
  int nX_ = 0;
  int nY_ = 0;
  double xMaxWritten_ = 0.0;
  double yMaxWritten_ = 0.0;
  uint32_t seenMask_ = 0;
  double mechanicalTimeStep_ = kNoMechanicalTimeStep;
};

}  // namespace kor
