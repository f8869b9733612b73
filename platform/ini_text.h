#pragma once
// The text of a settings file in the INI form the suite has always stored
// (QSettings' form): section and value names with "%XX" escapes, values
// quoted where they hold ',', ';', '=' or outer blanks, C escapes inside.
// A value is read, set or removed in place: the other lines of the file
// (comments, hand edits, values of other programs) stay as they are. A
// leading UTF-8 byte-order mark (a profile saved by a Windows editor) is no
// part of the first line, as for Qt's reader, and is written back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Section and value names: "%XX" and "%UXXXX" stand for that character,
// '\' for '/'.
std::string DecodeIniName(std::string_view text);
std::string EncodeIniName(std::string_view name);
// Values: the text inside double quotes, C escapes undone, a leading "@@"
// read as '@'.
std::string DecodeIniValue(std::string_view text);
std::string EncodeIniValue(std::string_view value);

class IniText {
 public:
  explicit IniText(std::string_view text = {});

  // The first value of name in [section]; values before the first section
  // header belong to "General".
  std::optional<std::string> Get(const std::string& section, const std::string& name) const;
  // Replaces the value's line, else adds it at the end of the section's
  // first block, else adds the section at the end.
  void Set(const std::string& section, const std::string& name, const std::string& value);
  // Removes every line of the value; false when there was none.
  bool Remove(const std::string& section, const std::string& name);
  // The lines, each ended by '\n'.
  std::string Text() const;

 private:
  // Index of the line of the value (npos when none), and in end the index
  // after the last line of the section's first block (npos when the
  // section is missing).
  size_t Find(const std::string& section, const std::string& name, size_t* end) const;

  std::vector<std::string> lines_;
  bool byteOrderMark_ = false;
};

}  // namespace platform
