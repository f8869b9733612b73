/*
 * Keeps the fixed unit tables of the #PARM section and hands out, for each UnitKind, its line
 * keyword, its accepted words with their SI factors, its default unit and the words named in
 * refusal messages.
 */
#include "foundation/sections/unit_tables.h"

namespace kor {

namespace {

// The order of each array matters: DefaultUnit takes index 2 (mm) for lengths and index 0 for
// every other kind, so GHz, s and radian are the defaults.
constexpr UnitChoice kLengthUnits[] = {{"m", 1.0}, {"cm", 0.01}, {"mm", 0.001}};
constexpr UnitChoice kTimeUnits[] = {
    {"s", 1.0}, {"ms", 0.001}, {"mks", 1e-6}, {"ns", 1e-9}, {"ps", 1e-12}};
constexpr UnitChoice kAngleUnits[] = {{"radian", 1.0}, {"gradus", kGradusFactor}};
constexpr UnitChoice kFrequencyUnits[] = {{"GHz", 1e9}, {"MHz", 1e6}, {"kHz", 1000.0}, {"Hz", 1.0}};
// B and N accept only Tl and m3, with factor 1; the other words of their lists are refused with
// their own message.
constexpr UnitChoice kMagneticUnits[] = {{"Tl", 1.0}};
constexpr UnitChoice kConcentrationUnits[] = {{"m3", 1.0}};

// These are the words listed in a refusal message; for B and N they include words that are not
// accepted.
constexpr const char* kLengthWords[] = {"m", "cm", "mm"};
constexpr const char* kTimeWords[] = {"s", "ms", "mks", "ns", "ps"};
constexpr const char* kAngleWords[] = {"radian", "gradus"};
constexpr const char* kFrequencyWords[] = {"GHz", "MHz", "kHz", "Hz"};
constexpr const char* kMagneticWords[] = {"Tl", "mTl", "mkTl"};
constexpr const char* kConcentrationWords[] = {"m3", "cm3", "mm3"};

}  // namespace

// Each keyword ends with a blank, so it matches the keyword together with its separating space.
const char* UnitKeyword(UnitKind kind) {
  switch (kind) {
    case UnitKind::kLength:
      return "LONG_UNIT ";
    case UnitKind::kTime:
      return "TIME_UNIT ";
    case UnitKind::kAngle:
      return "ANGLE_UNIT ";
    case UnitKind::kFrequency:
      return "FREQ_UNIT ";
    case UnitKind::kMagnetic:
      return "B_UNIT ";
    case UnitKind::kConcentration:
      return "N_UNIT ";
  }
  // Reached only for a value outside the enumerators; the caller then gets an empty keyword.
  return "";
}

std::span<const UnitChoice> AcceptedUnits(UnitKind kind) {
  switch (kind) {
    case UnitKind::kLength:
      return kLengthUnits;
    case UnitKind::kTime:
      return kTimeUnits;
    case UnitKind::kAngle:
      return kAngleUnits;
    case UnitKind::kFrequency:
      return kFrequencyUnits;
    case UnitKind::kMagnetic:
      return kMagneticUnits;
    case UnitKind::kConcentration:
      return kConcentrationUnits;
  }
  return {};
}

// E.g. kLength gives {"mm", 0.001} and kTime gives {"s", 1.0}.
UnitChoice DefaultUnit(UnitKind kind) {
  if (kind == UnitKind::kLength) return kLengthUnits[2];
  return AcceptedUnits(kind)[0];
}

std::span<const char* const> ListedUnitWords(UnitKind kind) {
  switch (kind) {
    case UnitKind::kLength:
      return kLengthWords;
    case UnitKind::kTime:
      return kTimeWords;
    case UnitKind::kAngle:
      return kAngleWords;
    case UnitKind::kFrequency:
      return kFrequencyWords;
    case UnitKind::kMagnetic:
      return kMagneticWords;
    case UnitKind::kConcentration:
      return kConcentrationWords;
  }
  return {};
}

}  // namespace kor
