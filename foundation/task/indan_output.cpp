// CKorVXH_IndanOutput: the record, its "#OUTPUT" line handlers and its
// names.

#include "foundation/task/indan_output.h"

#include <algorithm>
#include <cmath>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/sections/indan_param.h"
#include "foundation/sections/section_fields.h"
#include "platform/c_locale.h"
#include "platform/paths.h"

namespace kor {

using platform::FormatC;

namespace {

// The endings follow the order of OutputName. SetBaseName appends each one to the base, so "res"
// gives "res.t" through "res.iy".
constexpr const char* kEndings[kOutputNameCount] = {".t",  ".ex", ".ey", ".em", ".ef", ".hz",
                                                    ".tt", ".s",  ".q",  ".ix", ".iy"};

constexpr const char* kFileKeyword = "FILE ";
constexpr const char* kTopologyKeyword = "TOPOLOGY";
constexpr const char* kFieldsKeyword = "FIELDS";
constexpr const char* kSMatrixKeyword = "SMATRIX";
// The FILE and distribution keywords include their trailing blank. So "FIELD_DISTRIBUTION_M x"
// does not match "FIELD_DISTRIBUTION " (the next character is '_'), and after() skips the blank as
// well. TOPOLOGY, FIELDS and SMATRIX match as bare prefixes.
constexpr const char* kDistributionKeyword = "FIELD_DISTRIBUTION ";
constexpr const char* kDistributionMemoryKeyword = "FIELD_DISTRIBUTION_M ";

// True for an empty text, and for a text that holds only blanks, TABs, CR or LF.
bool OnlyBlanksLeft(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

// The enumerator's value is the index into kEndings, so only the eleven enumerators are valid.
const char* OutputNameEnding(OutputName which) {
  return kEndings[static_cast<int>(which)];
}

FieldIntegrationUnits FieldIntegrationUnitsOf(const CKorVXH_IndanParam& param) {
  FieldIntegrationUnits units;
  units.longUnitName = param.GetLongUnitName();
  units.longUnitFactor = param.GetLongUnitFactor();
  units.timeUnitName = param.GetUnitName(UnitKind::kTime);
  units.timeUnitFactor = param.GetTimeUnitFactor();
  units.angleUnitFactor = param.GetAngleUnitFactor();
  return units;
}

CKorVXH_IndanOutput::CKorVXH_IndanOutput() = default;

CKorVXH_IndanOutput::~CKorVXH_IndanOutput() {
  Reset();
}

void CKorVXH_IndanOutput::Reset() {
  error_.Clear();
  fieldIntegrated_.Reset();
  for (std::string& name : names_) name.clear();
  sMatrixRequested_ = 0;
  // The flags go through their atomic setters, because the calculation thread may read them.
  SetFieldOutput(0);
  SetTopologyOutput(0);
  windowStart_ = windowEnd_ = sMatrixFrequency_ = 0.0;
  freqUnitFactor_ = timeUnitFactor_ = 0.0;
}

void CKorVXH_IndanOutput::CopyFrom(const CKorVXH_IndanOutput& other) {
  if (&other == this) return;
  windowStart_ = other.windowStart_;
  windowEnd_ = other.windowEnd_;
  sMatrixFrequency_ = other.sMatrixFrequency_;
  freqUnitFactor_ = other.freqUnitFactor_;
  timeUnitFactor_ = other.timeUnitFactor_;
  sMatrixRequested_ = other.sMatrixRequested_;
  SetFieldOutput(other.GetFieldOutput());
  SetTopologyOutput(other.GetTopologyOutput());
  // Synchronisation and sound are copied here, although Reset leaves them as they are.
  SetSynchronisation(other.GetSynchronisation());
  SetSound(other.GetSound());
  for (int i = 0; i < kOutputNameCount; ++i) names_[i] = other.names_[i];
  fieldIntegrated_.CopyFrom(other.fieldIntegrated_);
  error_.CopyFrom(other.error_);
}

void CKorVXH_IndanOutput::SetUnitFactors(double freqUnitFactor, double timeUnitFactor) {
  freqUnitFactor_ = freqUnitFactor;
  timeUnitFactor_ = timeUnitFactor;
}

// The record's error is sticky. Once a line fails, later lines skip Dispatch, and the first error
// of the section is copied out again on each call.
void CKorVXH_IndanOutput::ParseLine(std::string_view line, CKorLibError& error) {
  if (error.IsError()) return;
  line = CutLineEnd(line);
  if (!error_.IsError()) Dispatch(line);
  error.CopyFrom(error_);
}

void CKorVXH_IndanOutput::Dispatch(std::string_view line) {
  // after() gives the keyword's length, which is where the first field of the line begins.
  auto after = [](const char* keyword) { return std::string_view(keyword).size(); };
  if (StartsWith(line, kFileKeyword)) {
    ParseFileLine(line, after(kFileKeyword));
  } else if (StartsWith(line, kTopologyKeyword)) {
    SetTopologyOutput(1);
  } else if (StartsWith(line, kFieldsKeyword)) {
    SetFieldOutput(1);
  } else if (StartsWith(line, kSMatrixKeyword)) {
    ParseSMatrixLine(line, after(kSMatrixKeyword));
  } else if (StartsWith(line, kDistributionKeyword)) {
    ParseDistributionLine(line, after(kDistributionKeyword), false);
  } else if (StartsWith(line, kDistributionMemoryKeyword)) {
    ParseDistributionLine(line, after(kDistributionMemoryKeyword), true);
  } else {
    // The view is copied into a std::string, because %s needs a terminated string and a view does
    // not guarantee one.
    const std::string text(line);
    error_.SetErrorString(FormatC("Unknown keyword {%s}, use {%s} {%s} {%s} {%s} {%s}",
                                  text.c_str(), kFileKeyword, kTopologyKeyword, kFieldsKeyword,
                                  kSMatrixKeyword, kDistributionKeyword));
  }
}

bool CKorVXH_IndanOutput::TakeField(std::string_view line, size_t& pos, std::string& field) {
  if (NextSectionField(line, pos, field)) {
    field = RemoveFieldBlanks(field);
    // Lines reach us without CR; one left inside a field is no part of a name.
    field.erase(std::remove(field.begin(), field.end(), '\r'), field.end());
    return true;
  }
  const std::string text(line);
  error_.SetErrorString(FormatC("Missing separator ';' in {%s}", text.c_str()));
  return false;
}

bool CKorVXH_IndanOutput::TakeValue(std::string_view line, size_t& pos, double& value) {
  std::string field;
  if (!TakeField(line, pos, field)) return false;
  // EvaluateFieldText returns 0 on success, so a value field may hold an expression. On failure
  // the message shows the line, the field and the evaluator's text.
  if (EvaluateFieldText(field, value) == 0) return true;
  const std::string text(line);
  error_.SetErrorString(
      FormatC("In{%s}{%s}%s", text.c_str(), field.c_str(), GetExpressionErrorText()));
  return false;
}

void CKorVXH_IndanOutput::SetBaseName(const std::string& base) {
  // All eleven names are overwritten, the S-matrix name included. A FILE line that comes after an
  // SMATRIX line therefore replaces the S-matrix name with base + ".s".
  for (int i = 0; i < kOutputNameCount; ++i) names_[i] = base + kEndings[i];
}

void CKorVXH_IndanOutput::ParseFileLine(std::string_view line, size_t pos) {
  const std::string text(line);
  std::string field;
  if (!TakeField(line, pos, field)) return;
  if (field.empty()) {
    error_.SetErrorString(FormatC("Missing file name in {%s}", text.c_str()));
    return;
  }
  const std::string base = platform::ForwardSlashes(field);
  const size_t lastSlash = base.rfind('/');
  // Only the last path part is checked for '.'. "out.d/res" is accepted, while "out/res.txt" is
  // refused, since the endings are added to the base.
  const size_t lastPart = lastSlash == std::string::npos ? 0 : lastSlash + 1;
  if (base.find('.', lastPart) != std::string::npos) {
    error_.SetErrorString(FormatC("Unresolved simbol '.' in filename {%s}", text.c_str()));
    return;
  }
  SetBaseName(base);
}

void CKorVXH_IndanOutput::ParseSMatrixLine(std::string_view line, size_t pos) {
  const std::string text(line);
  std::string name;
  if (!TakeField(line, pos, name)) return;
  if (name.empty()) {
    error_.SetErrorString(FormatC("Missing S matrix file name in {%s}", text.c_str()));
    return;
  }
  name = platform::ForwardSlashes(name);
  // The search covers the whole name: "sm" becomes "sm.s", but "dir.x/sm" keeps no ending because
  // its folder holds a dot.
  if (name.find('.') == std::string::npos) name += ".s";
  names_[static_cast<int>(OutputName::kSMatrix)] = name;

  double frequency = 0.0;
  if (!TakeValue(line, pos, frequency)) return;
  // The value is given in FREQ_UNIT and converted to hertz; 2.5 with factor 1e9 gives 2.5e9. The
  // negated test also rejects NaN.
  sMatrixFrequency_ = frequency * freqUnitFactor_;
  if (!(sMatrixFrequency_ > 0.0)) {
    error_.SetErrorString(FormatC("In{%s} the frequency must be > 0", text.c_str()));
    return;
  }
  // Name and frequency alone request the S-matrix with window end -1; LoadOutput completes the
  // window later or reports the missing one.
  if (OnlyBlanksLeft(line.substr(pos))) {
    windowStart_ = 0.0;
    windowEnd_ = -1.0;
    sMatrixRequested_ = 1;
    return;
  }
  double tMin = 0.0;
  double tMax = 0.0;
  // Any failed field or a window that is not strictly increasing leaves sMatrixRequested_ at 0,
  // although the name and frequency are already stored.
  if (!TakeValue(line, pos, tMin) || !TakeValue(line, pos, tMax)) return;
  windowStart_ = tMin * timeUnitFactor_;
  windowEnd_ = tMax * timeUnitFactor_;
  if (!(windowEnd_ > windowStart_)) {
    error_.SetErrorString(FormatC("In{%s} Tmin must be less than Tmax", text.c_str()));
    return;
  }
  sMatrixRequested_ = 1;
}

void CKorVXH_IndanOutput::ParseDistributionLine(std::string_view line, size_t pos, bool inMemory) {
  const std::string text(line);
  std::string name;
  if (!TakeField(line, pos, name)) return;
  if (name.empty()) {
    error_.SetErrorString(FormatC("Missing fiels distribution file name in {%s}", text.c_str()));
    return;
  }
  // The distribution name and, later, Tmin are stored before the following fields are checked; an
  // error after them leaves them set.
  fieldIntegrated_.SetDistributionName(name);

  double value = 0.0;
  if (!TakeValue(line, pos, value)) return;
  const double frequency = value * freqUnitFactor_;
  if (!(frequency > 0.0)) {
    error_.SetErrorString(FormatC("In{%s} the frequency must be > 0", text.c_str()));
    return;
  }
  // A frequency that overflows in hertz would make the window end NaN.
  if (!std::isfinite(frequency)) {
    error_.SetErrorString(FormatC("In{%s} the frequency is too large", text.c_str()));
    return;
  }
  fieldIntegrated_.SetFrequency(frequency);

  if (!TakeValue(line, pos, value)) return;
  const double tMin = value * timeUnitFactor_;
  fieldIntegrated_.SetWindowStart(tMin);
  if (!TakeValue(line, pos, value)) return;
  const double tMax = value * timeUnitFactor_;
  if (!(tMax > tMin)) {
    error_.SetErrorString(FormatC("In{%s} Tmin must be less than Tmax", text.c_str()));
    return;
  }
  // A whole number of periods after Tmin; a part of a period up to 0.0001
  // is dropped rather than added.
  const double periods = std::floor((tMax - tMin) * frequency + 0.9999);
  fieldIntegrated_.SetWindowEnd(tMin + periods / frequency);
  // The FIELD_DISTRIBUTION_M form also marks the integration as multi-step.
  if (inMemory) fieldIntegrated_.SetMultiStep();
}

void CKorVXH_IndanOutput::CheckSection(CKorLibError& error) {
  if (error.IsError()) return;
  // An error already set by the caller wins; otherwise a parse error of the section is passed on
  // before the FILE check.
  if (error_.IsError()) {
    error.CopyFrom(error_);
    return;
  }
  // The signal name is only set by a FILE line, so this test requires one.
  if (GetSignalFileName().empty())
    error.SetErrorString(FormatC("Section %s output file name is absent", "#OUTPUT"));
}

int CKorVXH_IndanOutput::IsBaseNameAbsolute() const {
  const std::string& base = GetSignalFileName();
  return !base.empty() && base[0] == '/' ? 1 : 0;
}

void CKorVXH_IndanOutput::MakePathsAbsolute(const std::string& taskFolder) {
  for (std::string& name : names_) {
    // With taskFolder "" a relative "res.t" becomes "/res.t"; names that are empty or already
    // begin with '/' are left as they are.
    if (!name.empty() && name[0] != '/') name = taskFolder + "/" + name;
  }
  fieldIntegrated_.MakePathsAbsolute(taskFolder);
}

}  // namespace kor
