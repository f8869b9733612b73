// The "#PARM" line handlers of CKorVXH_IndanParam.

#include <string>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/sections/indan_param.h"
#include "foundation/sections/section_fields.h"
#include "platform/c_locale.h"

namespace kor {

using platform::FormatC;

namespace {

// Unit rows of kKeywords carry kDelta only to fill the slot: Dispatch sends them to ParseUnitLine
// before the value key is ever read.
enum class ValueKey { kDelta, kFreq, kTime, kXMin, kXMax, kYMin, kYMax, kHeight, kMechanical };

// One row of the keyword table: the prefix with its trailing blank, whether the line sets a unit
// or a value, the unit kind that the line sets or that scales its value, and the field that
// receives the value.
struct KeywordEntry {
  const char* keyword;
  bool isUnit;
  UnitKind unit;
  ValueKey value;
};

// Matched as prefixes of the line, in this order.
constexpr KeywordEntry kKeywords[] = {
    {"LONG_UNIT ", true, UnitKind::kLength, ValueKey::kDelta},
    {"TIME_UNIT ", true, UnitKind::kTime, ValueKey::kDelta},
    {"ANGLE_UNIT ", true, UnitKind::kAngle, ValueKey::kDelta},
    {"FREQ_UNIT ", true, UnitKind::kFrequency, ValueKey::kDelta},
    {"DELTA ", false, UnitKind::kLength, ValueKey::kDelta},
    {"FREQ ", false, UnitKind::kFrequency, ValueKey::kFreq},
    {"TIME ", false, UnitKind::kTime, ValueKey::kTime},
    {"X_MIN ", false, UnitKind::kLength, ValueKey::kXMin},
    {"X_MAX ", false, UnitKind::kLength, ValueKey::kXMax},
    {"Y_MIN ", false, UnitKind::kLength, ValueKey::kYMin},
    {"Y_MAX ", false, UnitKind::kLength, ValueKey::kYMax},
    {"HEIGHT ", false, UnitKind::kLength, ValueKey::kHeight},
    {"DELTA_T_MECHANICAL ", false, UnitKind::kTime, ValueKey::kMechanical},
    {"B_UNIT ", true, UnitKind::kMagnetic, ValueKey::kDelta},
    {"N_UNIT ", true, UnitKind::kConcentration, ValueKey::kDelta},
};

// Unit order rule: the keys a unit scales, and how the message lists them.
struct UnitOrderRule {
  // Seen bits of the values the unit scales. For the length unit, 159 = 1 + 2 + 4 + 8 + 16 + 128,
  // that is X_MIN, X_MAX, Y_MIN, Y_MAX, DELTA and HEIGHT.
  uint32_t mask;
  const char* keys;
};

// Time gives 288 = 32 + 256 (TIME and DELTA_T_MECHANICAL) and frequency gives 64 (FREQ). Every
// other kind falls to the default and has no rule, so ANGLE_UNIT, B_UNIT and N_UNIT may follow any
// value line.
bool OrderRuleOf(UnitKind kind, UnitOrderRule& rule) {
  switch (kind) {
    case UnitKind::kLength:
      rule = {159, "X_MIN, X_MAX, Y_MIN, Y_MAX, DELTA, HEIGHT"};
      return true;
    case UnitKind::kTime:
      rule = {288, "TIME, DELTA_T"};
      return true;
    case UnitKind::kFrequency:
      rule = {64, "FREQ "};
      return true;
    default:
      return false;
  }
}

}  // namespace

// The caller's error is tested first. Once the record holds its own error, each later line is
// skipped without being read, but every call still copies that error back to the caller.
void CKorVXH_IndanParam::ParseLine(std::string_view line, CKorLibError& error) {
  if (error.IsError()) return;
  line = CutLineEnd(line);
  if (!error_.IsError()) Dispatch(line);
  error.CopyFrom(error_);
}

// Rows are matched as prefixes in table order. The trailing blank keeps "DELTA " from matching a
// "DELTA_T_MECHANICAL ..." line and "FREQ " from matching "FREQ_UNIT ...". A line that matches no
// row ends in "Unknown keyword".
void CKorVXH_IndanParam::Dispatch(std::string_view line) {
  const std::string text(line);
  for (const KeywordEntry& entry : kKeywords) {
    if (!StartsWith(line, entry.keyword)) continue;
    if (entry.isUnit) {
      ParseUnitLine(line, entry.unit);
      return;
    }
    // Fields start right after the keyword's trailing blank.
    size_t pos = std::string_view(entry.keyword).size();
    // The factor in force now turns the written number into SI units. If the length factor is
    // 0.001, "X_MAX 2;" stores 0.002. A unit line that comes later does not rescale values already
    // stored.
    const double factor = GetUnitFactor(entry.unit);
    double value = 0.0;
    // TIME holds two fields, Tmin then Tmax. If the second field fails, tMin_ has already been
    // replaced, and the seen bit is set only when both fields are read.
    if (entry.value == ValueKey::kTime) {
      if (!TakeValue(line, pos, value)) return;
      tMin_ = value * factor;
      if (!TakeValue(line, pos, value)) return;
      tMax_ = value * factor;
      seenMask_ |= kSeenTime;
      return;
    }
    if (!TakeValue(line, pos, value)) return;
    value *= factor;
    switch (entry.value) {
      case ValueKey::kDelta:
        delta_ = value;
        // The time step follows the cell size: DELTA 1e-3 m gives dt = 2.358654336633344e-12 s.
        dt_ = delta_ * kTimeStepPerMetre;
        // Changing DELTA drops both derived counts so that Validate derives the grid again. An X
        // or Y bound drops only its own axis.
        nX_ = nY_ = 0;
        seenMask_ |= kSeenDelta;
        break;
      case ValueKey::kFreq:
        freq_ = value;
        seenMask_ |= kSeenFreq;
        break;
      case ValueKey::kXMin:
        xMin_ = value;
        nX_ = 0;
        seenMask_ |= kSeenXMin;
        break;
      case ValueKey::kXMax:
        // The written maximum is kept apart because Validate moves X_MAX onto the grid and derives
        // the grid from the written value.
        xMax_ = xMaxWritten_ = value;
        nX_ = 0;
        seenMask_ |= kSeenXMax;
        break;
      case ValueKey::kYMin:
        yMin_ = value;
        nY_ = 0;
        seenMask_ |= kSeenYMin;
        break;
      case ValueKey::kYMax:
        yMax_ = yMaxWritten_ = value;
        nY_ = 0;
        seenMask_ |= kSeenYMax;
        break;
      case ValueKey::kHeight:
        height_ = value;
        seenMask_ |= kSeenHeight;
        break;
      case ValueKey::kMechanical:
        mechanicalTimeStep_ = value;
        seenMask_ |= kSeenMechanicalTimeStep;
        break;
      case ValueKey::kTime:
        break;
    }
    return;
  }
  error_.SetErrorString(FormatC("Unknown keyword {%s}", text.c_str()));
}

// Reads the next ';'-ended field from pos, strips its blanks and evaluates it. On failure the
// record error quotes the whole line and the field, followed by the evaluator's own text.
bool CKorVXH_IndanParam::TakeValue(std::string_view line, size_t& pos, double& value) {
  const std::string text(line);
  std::string field;
  if (!NextSectionField(line, pos, field)) {
    error_.SetErrorString(FormatC("Missing separator ';' in {%s}", text.c_str()));
    return false;
  }
  field = RemoveFieldBlanks(field);
  if (EvaluateFieldText(field, value) != 0) {
    error_.SetErrorString(
        FormatC("In{%s}{%s}%s", text.c_str(), field.c_str(), GetExpressionErrorText()));
    return false;
  }
  return true;
}

// The seen mask covers only the current step's section. A unit line is refused only when a value
// it scales was already given earlier in the same step: "X_MIN 0;" followed by "LONG_UNIT mm;"
// fails, while the units of a previous step stay in force.
bool CKorVXH_IndanParam::UnitWrittenAfterItsValue(std::string_view line, UnitKind kind) {
  UnitOrderRule rule;
  if (!OrderRuleOf(kind, rule) || (seenMask_ & rule.mask) == 0) return false;
  const std::string text(line);
  error_.SetErrorString(FormatC(
      "{%s}: the unit is written after its value (%s) in the section %s. A unit acts only on "
      "the lines below it - move the line of the unit above the values",
      text.c_str(), rule.keys, "#PARM"));
  return true;
}

void CKorVXH_IndanParam::ParseUnitLine(std::string_view line, UnitKind kind) {
  // The order rule is checked before the unit word is read, so a misplaced line fails even if its
  // word is valid.
  if (UnitWrittenAfterItsValue(line, kind)) return;
  const std::string text(line);
  const char* keyword = UnitKeyword(kind);
  size_t pos = std::string_view(keyword).size();
  std::string field;
  if (!NextSectionField(line, pos, field)) {
    error_.SetErrorString(FormatC("Missing separator ';' in {%s}", text.c_str()));
    return;
  }
  const std::string word = RemoveFieldBlanks(field);
  // After blank removal the word must equal an accepted word exactly. On a match the word and its
  // factor are stored and scale every later value line of this kind.
  for (const UnitChoice& choice : AcceptedUnits(kind)) {
    if (word != choice.word) continue;
    units_[Index(kind)].word = choice.word;
    units_[Index(kind)].factor = choice.factor;
    // An angle factor of 1.0 means radians. Any other accepted angle unit switches the calling
    // thread's evaluation context to degrees.
    if (kind == UnitKind::kAngle) SetTrigInRadians(choice.factor == 1.0 ? 1 : 0);
    return;
  }
  // These words get a message that points to Tl instead of the generic list of words.
  if (kind == UnitKind::kMagnetic && (word == "mTl" || word == "mkTl")) {
    error_.SetErrorString(FormatC(
        "{%s}: the kernel calculates B only in Tl (B_UNIT %s;) - write B in Tl and B_UNIT %s;",
        text.c_str(), "Tl", "Tl"));
    return;
  }
  if (kind == UnitKind::kConcentration && (word == "cm3" || word == "mm3")) {
    error_.SetErrorString(FormatC(
        "{%s}: the kernel calculates N only in m^-3 (N_UNIT %s;) - write N in m^-3 and N_UNIT %s;",
        text.c_str(), "m3", "m3"));
    return;
  }
  // Otherwise the message quotes the line and lists the kind's listed words, for example
  // "{line}use following KEYWORD: a, b".
  std::string message = "{" + text + "}use following " + keyword + ":";
  const char* separator = " ";
  for (const char* listed : ListedUnitWords(kind)) {
    message += separator;
    message += listed;
    separator = ", ";
  }
  error_.SetErrorString(std::move(message));
}

}  // namespace kor
