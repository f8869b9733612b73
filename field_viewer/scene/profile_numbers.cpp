/*
 * Writes the numbers of one profile value as text and reads them back one at a time. The writer
 * adds each integer with std::to_string and each real with FormatG, putting a single space between
 * numbers. The reader keeps a position and a failed flag, so after the first missing or unreadable
 * number every later call returns false. The typed readers (float, byte, range, colour) all go
 * through Int or Real and add their own limits.
 */
#include "field_viewer/scene/profile_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kor {

// A space goes only between numbers, so the text has no leading or trailing blank.
void ProfileNumberWriter::Separate() {
  if (!text_.empty()) text_ += ' ';
}

ProfileNumberWriter& ProfileNumberWriter::Int(long long v) {
  Separate();
  text_ += std::to_string(v);
  return *this;
}

std::string FormatG(double v) {
  // std::to_chars with the general format and precision 6 is "%g" without
  // the C library's locale.
  char buf[64];
  // r.ptr marks where the written digits end, so only they are copied.
  auto r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::general, 6);
  return std::string(buf, r.ptr);
}

ProfileNumberWriter& ProfileNumberWriter::Real(double v) {
  Separate();
  text_ += FormatG(v);
  return *this;
}

// Only spaces, tabs, carriage returns and line feeds count as blanks.
bool ProfileNumberReader::SkipBlanks() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' ||
                                 text_[pos_] == '\n')) {
    ++pos_;
  }
  return pos_ < text_.size();
}

bool ProfileNumberReader::Int(int& target) {
  // The comma expression sets failed_ and returns false in one statement; once it is set, every
  // later read fails at once.
  if (failed_ || !SkipBlanks()) return failed_ = true, false;
  std::size_t start = pos_;
  if (text_[start] == '+') ++start;  // scanf takes a plus sign, from_chars not
  int value = 0;
  auto r = std::from_chars(text_.data() + start, text_.data() + text_.size(), value);
  // An int overflow gives result_out_of_range and fails here, and pos_ is not moved.
  if (r.ec != std::errc()) return failed_ = true, false;
  pos_ = static_cast<std::size_t>(r.ptr - text_.data());
  target = value;
  return true;
}

bool ProfileNumberReader::Real(double& target) {
  if (failed_ || !SkipBlanks()) return failed_ = true, false;
  std::size_t start = pos_;
  if (text_[start] == '+') ++start;
  double value = 0.0;
  auto r = std::from_chars(text_.data() + start, text_.data() + text_.size(), value);
  // from_chars also accepts "inf" and "nan"; both are refused here as not finite.
  if (r.ec != std::errc() || !std::isfinite(value)) return failed_ = true, false;
  // "%lg" writes 6 significant digits, so a large real always has an
  // exponent: a bare integer beyond the int range is a damaged value.
  const std::string_view token(text_.data() + start,
                               static_cast<std::size_t>(r.ptr - text_.data()) - start);
  // A token of only digits and minus signs, like 3000000000, counts as an integer; 3e9 or
  // 3000000000.0 has other characters and is accepted.
  const bool integer = token.find_first_not_of("-0123456789") == std::string_view::npos;
  if (integer && std::fabs(value) > std::numeric_limits<int>::max()) return failed_ = true, false;
  pos_ = static_cast<std::size_t>(r.ptr - text_.data());
  target = value;
  return true;
}

bool ProfileNumberReader::Real(float& target) {
  double value = 0.0;
  // A double beyond the float range would become infinite.
  if (!Real(value)) return false;
  // The constant is the float maximum; a larger double fails the read instead of being cast.
  if (std::fabs(value) > 3.4028234663852886e+38) return failed_ = true, false;
  target = static_cast<float>(value);
  return true;
}

bool ProfileNumberReader::Byte(std::uint8_t& target) {
  int value = 0;
  if (!Int(value)) return false;
  // Keeps the low 8 bits: 300 gives 44 and −1 gives 255.
  target = static_cast<std::uint8_t>(value & 0xFF);
  return true;
}

bool ProfileNumberReader::InRange(int& target, int low, int high) {
  int value = 0;
  if (!Int(value)) return false;
  // A value outside the range still consumes the number and returns true, so the members after it
  // are read.
  if (value >= low && value <= high) target = value;
  return true;
}

bool ProfileNumberReader::InRange(float& target, double limit) {
  double value = 0.0;
  if (!Real(value)) return false;
  // The limit is checked on the double before the cast, so a value near the float maximum is
  // refused before any overflow.
  if (std::fabs(value) <= limit) target = static_cast<float>(value);
  return true;
}

bool ProfileNumberReader::Color(std::uint32_t& target) {
  int value = 0;
  if (!Int(value)) return false;
  // A negative int wraps modulo 2^32, so −1 becomes 0xFFFFFFFF.
  target = static_cast<std::uint32_t>(value);
  return true;
}

}  // namespace kor
