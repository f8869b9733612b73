#pragma once
// Appending numbers printed by the user's output formats (C locale) to a
// byte buffer: the shared inner piece of the text writers of result files.

#include <string>

namespace kor::core {

// Requires: format holds exactly one conversion taking an int (the integer
// overload) or a double (the real overload), as the output-format check
// guarantees. The caller holds a platform::ScopedCLocale.
void AppendFormattedInt(std::string& out, const char* format, int value);
void AppendFormattedDouble(std::string& out, const char* format, double value);

// The same as one column of a text line: a blank is put before the number
// when its text does not begin with one (a format without a width, or a
// value that fills it), so that no two columns run together. The default
// formats always begin with blanks and are written unchanged.
void AppendColumnInt(std::string& out, const char* format, int value);
void AppendColumnDouble(std::string& out, const char* format, double value);

// Appends text with every line feed stored as CR LF (text mode of the
// platform the files come from).
void AppendWithCrLf(std::string& out, const std::string& text);

}  // namespace kor::core
