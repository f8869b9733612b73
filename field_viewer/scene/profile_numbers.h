#pragma once
// Numbers of one profile value: written with "%d" and "%lg" in the C
// locale, read back in order the way a scanf of the same format would, so
// that a value with fewer or broken numbers still sets the members before
// the first bad one.

#include <cstdint>
#include <string>
#include <string_view>

namespace kor {

// v as "%lg" writes it in the C locale: 6 significant digits.
std::string FormatG(double v);

class ProfileNumberWriter {
 public:
  ProfileNumberWriter& Int(long long v);
  ProfileNumberWriter& Real(double v);
  const std::string& Text() const { return text_; }

 private:
  void Separate();
  std::string text_;
};

class ProfileNumberReader {
 public:
  explicit ProfileNumberReader(std::string_view text) : text_(text) {}
  // Each returns false, leaving target alone, once a number is missing or
  // unreadable, and for every number after that. Integers out of the int
  // range (also where a real is expected) and non-finite reals are
  // unreadable.
  bool Int(int& target);
  bool Real(double& target);
  bool Real(float& target);
  // An int stored into a byte field (its low byte).
  bool Byte(std::uint8_t& target);
  // An int in [low, high]; one outside leaves target as it is (the
  // reading goes on with the next number).
  bool InRange(int& target, int low, int high);
  // A real within ±limit (as a float); one outside leaves target as it is.
  bool InRange(float& target, double limit);
  // A colour stored as its decimal int.
  bool Color(std::uint32_t& target);

 private:
  // The next token start, blanks skipped; false at the end.
  bool SkipBlanks();
  std::string_view text_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace kor
