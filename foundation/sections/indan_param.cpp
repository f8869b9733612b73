/*
 * Holds the units and the grid and time values of a task, and returns them to defaults. The
 * constructor and Reset both run SetDefaults and then SetTrigInRadians(1); Reset also clears the
 * stored error.
 */
#include "foundation/sections/indan_param.h"

#include "foundation/expression/expression_evaluator.h"

namespace kor {

CKorVXH_IndanParam::CKorVXH_IndanParam() {
  SetDefaults();
  SetTrigInRadians(1);
}

CKorVXH_IndanParam::~CKorVXH_IndanParam() {
  Reset();
}

void CKorVXH_IndanParam::Reset() {
  SetDefaults();
  error_.Clear();
  SetTrigInRadians(1);
}

void CKorVXH_IndanParam::SetDefaults() {
  for (int k = 0; k < kUnitKindCount; ++k) {
    UnitChoice unit = DefaultUnit(static_cast<UnitKind>(k));
    units_[k].word = unit.word;
    units_[k].factor = unit.factor;
  }
  // All sizes, bounds, steps and grid counts start at zero.
  delta_ = freq_ = height_ = dt_ = 0.0;
  xMin_ = xMax_ = yMin_ = yMax_ = 0.0;
  tMin_ = tMax_ = 0.0;
  nX_ = nY_ = 0;
  xMaxWritten_ = yMaxWritten_ = 0.0;
  seenMask_ = 0;
  // The mechanical time step starts at kNoMechanicalTimeStep rather than zero.
  mechanicalTimeStep_ = kNoMechanicalTimeStep;
}

// CopyFrom copies the error, units and values, but not seenMask_ or the trig setting; the target
// keeps its own.
void CKorVXH_IndanParam::CopyFrom(const CKorVXH_IndanParam& other) {
  if (&other == this) return;
  error_.CopyFrom(other.error_);
  for (int k = 0; k < kUnitKindCount; ++k) units_[k] = other.units_[k];
  delta_ = other.delta_;
  freq_ = other.freq_;
  height_ = other.height_;
  dt_ = other.dt_;
  xMin_ = other.xMin_;
  xMax_ = other.xMax_;
  yMin_ = other.yMin_;
  yMax_ = other.yMax_;
  tMin_ = other.tMin_;
  tMax_ = other.tMax_;
  nX_ = other.nX_;
  nY_ = other.nY_;
  xMaxWritten_ = other.xMaxWritten_;
  yMaxWritten_ = other.yMaxWritten_;
  mechanicalTimeStep_ = other.mechanicalTimeStep_;
}

void CKorVXH_IndanParam::GetBounds(double& xMin, double& xMax, double& yMin, double& yMax) const {
  xMin = xMin_;
  xMax = xMax_;
  yMin = yMin_;
  yMax = yMax_;
}

}  // namespace kor
