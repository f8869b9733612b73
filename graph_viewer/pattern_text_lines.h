#pragma once
// Line reading of the pattern files: at most 999 characters at a time, so a
// longer line is read in pieces; CR LF and LF alike. The line end stays in
// the returned text.

#include <cstdio>
#include <string>

namespace pattern {

// The next piece of text, line end included. False at end of file.
bool ReadLinePiece(std::FILE* file, std::string& piece);
// The text without trailing blanks, tabs, CR and LF.
std::string WithoutLineEnd(const std::string& text);

}  // namespace pattern
