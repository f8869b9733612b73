// End-of-section checks of CKorVXH_IndanParam and the mapping between node
// indices and coordinates.

#include <climits>
#include <cmath>
#include <string>

#include "foundation/sections/indan_param.h"
#include "platform/c_locale.h"

namespace kor {

using platform::FormatC;

namespace {

constexpr double kSpeedOfLight = 299792458.0;
// Below the smallest normal float the cell size counts as not given.
constexpr double kSmallestCell = 1.1754943508222875e-38;
// A cell shortfall up to this fraction still reaches the written maximum.
constexpr double kAlignSlack = 1e-7;

const char* const kRequiredKeyNames[] = {"X_MIN", "X_MAX", "Y_MIN", "Y_MAX",
                                         "DELTA", "TIME",  "FREQ"};

}  // namespace

void CKorVXH_IndanParam::Validate(CKorLibError& error) {
  if (error.IsError()) return;
  if (error_.IsError()) {
    error.CopyFrom(error_);
    return;
  }
  const uint32_t missing = kRequiredParamKeys & ~seenMask_;
  if (missing != 0) {
    std::string list;
    for (int bit = 0; bit < 7; ++bit) {
      if ((missing & (1u << bit)) == 0) continue;
      if (!list.empty()) list += ", ";
      list += kRequiredKeyNames[bit];
    }
    error_.SetErrorString(FormatC(
        "Section %s: missing %s. Every step is an independent task: write X_MIN, X_MAX, Y_MIN, "
        "Y_MAX, DELTA, TIME, FREQ in the section %s of every step (they are not taken from the "
        "previous step)",
        "#PARM", list.c_str(), "#PARM"));
  } else if (CheckValues(error_)) {
    if (nX_ <= 0 && !DeriveAxis("X", xMin_, xMaxWritten_, xMax_, nX_)) {
      error.CopyFrom(error_);
      return;
    }
    if (nY_ <= 0) DeriveAxis("Y", yMin_, yMaxWritten_, yMax_, nY_);
  }
  error.CopyFrom(error_);
}

// The first failing test sets error. Values that are not finite are
// refused first: every comparison with NaN is false, so they would pass the
// order tests and reach the grid size.
bool CKorVXH_IndanParam::CheckValues(CKorLibError& error) const {
  const struct {
    const char* name;
    double value;
  } values[] = {{"X_MIN", xMin_},  {"X_MAX", xMax_}, {"Y_MIN", yMin_}, {"Y_MAX", yMax_},
                {"DELTA", delta_}, {"TIME", tMin_},  {"TIME", tMax_},  {"FREQ", freq_}};
  for (const auto& v : values) {
    if (std::isfinite(v.value)) continue;
    error.SetErrorString(
        FormatC("Section %s: %s is not a finite number (%lg)", "#PARM", v.name, v.value));
    return false;
  }
  if (yMax_ <= yMin_) {
    error.SetErrorString(FormatC("Section %s Ymin(%lg) >= Ymax(%lg)", "#PARM", yMin_, yMax_));
  } else if (xMax_ <= xMin_) {
    error.SetErrorString(FormatC("Section %s Xmin(%lg) >= Xmax(%lg)", "#PARM", xMin_, xMax_));
  } else if (tMax_ <= tMin_) {
    error.SetErrorString(FormatC("Section %s Tmin(%lg) >= Tmax(%lg)", "#PARM", tMin_, tMax_));
  } else if (delta_ <= 0) {
    error.SetErrorString(FormatC("Section %s Delta(%lg) <= 0", "#PARM", delta_));
  } else if (freq_ <= 0) {
    error.SetErrorString(FormatC("Section %s Freq(%lg) <= 0", "#PARM", freq_));
  } else if (delta_ > kSpeedOfLight / (freq_ * 5)) {
    error.SetErrorString(FormatC(
        "Section %s Delta(%lg) > WaveLenght(%lg)/5; make please parameter %s less than %lg %s",
        "#PARM", delta_, kSpeedOfLight / freq_, "DELTA ",
        kSpeedOfLight / (freq_ * 5) / GetLongUnitFactor(), GetLongUnitName().c_str()));
  } else {
    return true;
  }
  return false;
}

// The last node lies one cell beyond the last node that does not exceed the
// written maximum: k = int((written - minimum) / DELTA + 1e-7) cells reach
// it, so the axis has k + 2 nodes and ends at minimum + (k + 1) * DELTA.
bool CKorVXH_IndanParam::DeriveAxis(const char* axis, double minimum, double maximumWritten,
                                    double& maximum, int& count) {
  const double cells = std::trunc((maximumWritten - minimum) / delta_ + kAlignSlack);
  if (!(cells >= 0.0 && cells <= static_cast<double>(INT_MAX - 2))) {
    const double factor = GetLongUnitFactor();
    const char* unit = GetLongUnitName().c_str();
    error_.SetErrorString(FormatC(
        "Section %s: the grid would have %.0f nodes along %s (from %lg %s to %lg %s with DELTA "
        "%lg %s), at most %d are supported - make DELTA larger or the box smaller",
        "#PARM", cells + 2.0, axis, minimum / factor, unit, maximumWritten / factor, unit,
        delta_ / factor, unit, INT_MAX));
    return false;
  }
  const int k = static_cast<int>(cells);
  maximum = minimum + (k + 1) * delta_;
  count = k + 2;
  return true;
}

namespace {

// int((maximum - minimum) / delta) + 1, or 0 when that is no count.
int CountNodes(double minimum, double maximum, double delta) {
  if (std::fabs(delta) < kSmallestCell) return 0;
  const double cells = (maximum - minimum) / delta;
  if (!(cells > -1.0 && cells < static_cast<double>(INT_MAX - 1))) return 0;
  return static_cast<int>(cells) + 1;
}

}  // namespace

int CKorVXH_IndanParam::GetNX() const {
  return nX_ > 0 ? nX_ : CountNodes(xMin_, xMax_, delta_);
}

int CKorVXH_IndanParam::GetNY() const {
  return nY_ > 0 ? nY_ : CountNodes(yMin_, yMax_, delta_);
}

double CKorVXH_IndanParam::NodeX(int64_t index) const {
  const int nX = GetNX();
  if (nX <= 0) return xMin_;
  return xMin_ + static_cast<double>(index % nX) * delta_;
}

double CKorVXH_IndanParam::NodeY(int64_t index) const {
  const int nX = GetNX();
  if (nX <= 0) return yMin_;
  return yMin_ + static_cast<double>(index / nX) * delta_;
}

namespace {

// Nearest node of (x, y) clamped into the box; within marginCells cells of
// X_MAX the node fromEnd places before the row's end, within marginCells of
// X_MIN the node fromStart places after its start.
int64_t NearestNodeWithMargin(const CKorVXH_IndanParam& p, double x, double y, double marginCells,
                              int64_t fromEnd, int64_t fromStart) {
  const int nX = p.GetNX();
  const double delta = p.GetDelta();
  double xMin, xMax, yMin, yMax;
  p.GetBounds(xMin, xMax, yMin, yMax);
  if (nX <= 0 || !(delta > 0.0) || std::isnan(x) || std::isnan(y)) return -1;
  if (x < xMin) x = xMin;
  if (x > xMax) x = xMax;
  if (y < yMin) y = yMin;
  if (y > yMax) y = yMax;
  const double rowValue = (y - yMin) / delta + 0.5;
  if (!(rowValue >= 0.0 && rowValue < 9.0e15)) return -1;
  const int64_t row = static_cast<int64_t>(rowValue);
  if (x >= xMax - marginCells * delta) return nX * (row + 1) - fromEnd;
  if (x < xMin + marginCells * delta) return nX * row + fromStart;
  return nX * row + static_cast<int64_t>((x - xMin) / delta + 0.5);
}

}  // namespace

int64_t CKorVXH_IndanParam::NearestNode(double x, double y) const {
  return NearestNodeWithMargin(*this, x, y, 0.5, 1, 0);
}

int64_t CKorVXH_IndanParam::NearestInnerNode(double x, double y) const {
  return NearestNodeWithMargin(*this, x, y, 1.5, 2, 1);
}

int CKorVXH_IndanParam::IsInsideGrid(double x, double y) const {
  const double half = delta_ / 2;
  if (x < xMin_ - half || x > xMax_ + half || y < yMin_ - half || y > yMax_ + half) return 0;
  return IsValidNode(NearestNode(x, y));
}

int CKorVXH_IndanParam::IsValidNode(int64_t index) const {
  const int64_t count = static_cast<int64_t>(GetNY()) * static_cast<int64_t>(GetNX());
  return index >= 0 && index < count ? 1 : 0;
}

int CKorVXH_IndanParam::GetStepCount() const {
  const double steps = (tMax_ - tMin_) / dt_;
  if (!(steps >= 1.0) || steps > 2147483647.0) return 0;
  return static_cast<int>(steps);
}

}  // namespace kor
