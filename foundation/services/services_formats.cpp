// The six printf formats of output numbers. The output-format dialog and the
// settings change them while calculation threads write files with them, so
// they are kept behind the value mutex and handed out as copies.

#include <cstring>
#include <vector>

#include "foundation/services/services_internal.h"
#include "foundation/services/solver_services.h"
#include "foundation/smatrix/signal_format_check.h"
#include "platform/printf_conversion.h"

namespace kor {

namespace {

constexpr const char* kDefaultnT = "%9d";
constexpr const char* kDefaultnB = "%4d";
constexpr const char* kDefaultReal = "%15.7g";
constexpr const char* kDefaultdOutField = "";  // raw 8-byte doubles

struct OutputFormats {
  std::string nT = kDefaultnT;
  std::string dT = kDefaultReal;
  std::string nB = kDefaultnB;
  std::string dInp = kDefaultReal;
  std::string dOut = kDefaultReal;
  std::string dOutField = kDefaultdOutField;
};

OutputFormats g_Formats;  // guarded by ValueMutex

std::string Get(std::string OutputFormats::*member) {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  return g_Formats.*member;
}

using signal_file::Column;

void Store(std::string OutputFormats::*member, bool valid, const std::string& format,
           const char* fallback) {
  std::string kept = valid ? format : fallback;
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  g_Formats.*member = std::move(kept);
}

bool IsValidText(const std::string& format, char kind, int allowEmpty) {
  // A text with an inner NUL would be checked only up to it.
  return format.find('\0') == std::string::npos &&
         IsValidOutputFormat(format.c_str(), kind, allowEmpty);
}

// Stores format when it is valid for its kind and the numbers it prints
// read back (empty passes where allowed), else the fallback.
void SetChecked(std::string OutputFormats::*member, const std::string& format, char kind,
                int allowEmpty, Column column, const char* fallback) {
  const bool emptyAllowed = allowEmpty && format.empty();
  Store(member,
        emptyAllowed || (IsValidText(format, kind, 0) &&
                         signal_file::FormatReadBackProblem(column, format).empty()),
        format, fallback);
}

}  // namespace

int IsValidOutputFormat(const char* format, char kind, int allowEmpty) {
  if (!format || std::strlen(format) > static_cast<size_t>(kMaxFormatLength)) return 0;
  if (*format == '\0') return allowEmpty ? 1 : 0;
  const std::vector<platform::PrintfConversion> conversions =
      platform::ScanPrintfConversions(format);
  if (conversions.size() != 1) return 0;
  const platform::PrintfConversion& conversion = conversions.front();
  if (conversion.widthDigits > 2 || conversion.precisionDigits > 2) return 0;
  return kind == 'i' ? platform::IsIntegerConversion(conversion)
                     : platform::IsRealConversion(conversion);
}

std::string GetFormatnT() {
  return Get(&OutputFormats::nT);
}
std::string GetFormatdT() {
  return Get(&OutputFormats::dT);
}
std::string GetFormatnB() {
  return Get(&OutputFormats::nB);
}
std::string GetFormatdInp() {
  return Get(&OutputFormats::dInp);
}
std::string GetFormatdOut() {
  return Get(&OutputFormats::dOut);
}
std::string GetFormatdOutField() {
  return Get(&OutputFormats::dOutField);
}

void SetFormatnT(const std::string& format) {
  SetChecked(&OutputFormats::nT, format, 'i', 0, Column::kStepNumber, kDefaultnT);
}
void SetFormatnB(const std::string& format) {
  SetChecked(&OutputFormats::nB, format, 'i', 0, Column::kBlockNumber, kDefaultnB);
}
void SetFormatdT(const std::string& format) {
  SetChecked(&OutputFormats::dT, format, 'f', 0, Column::kTime, kDefaultReal);
}
void SetFormatdInp(const std::string& format) {
  SetChecked(&OutputFormats::dInp, format, 'f', 0, Column::kIncident, kDefaultReal);
}
void SetFormatdOut(const std::string& format) {
  SetChecked(&OutputFormats::dOut, format, 'f', 0, Column::kOutgoing, kDefaultReal);
}
void SetFormatdOutField(const std::string& format) {
  SetChecked(&OutputFormats::dOutField, format, 'f', 1, Column::kField, kDefaultdOutField);
}

void ResetOutputFormats() {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  g_Formats = OutputFormats();
}

void services_internal::ResetFormats() {
  ResetOutputFormats();
}

}  // namespace kor
