#pragma once
// Whether the bytes after a field frame's header are the rows of raw values
// its header announces. A solver set to a text number format for the field
// writes the same header with rows of text instead (for other programs and
// for reading by eye): such a frame is told apart and refused, never drawn
// as values.
//
// A raw frame's size follows from its header: the header, then nY rows of
// nX values of `accuracy` bytes, each row after the first preceded by CR LF
// (a CR LF after the last row may stand too). Its rows hold no more and no
// fewer bytes, its separators are CR LF, and not every one of its value
// bytes is a character of text.

#include <cstdio>

namespace kor {

// The reading error of such a frame.
inline constexpr const char kFrameRowsNotRawText[] =
    "bad data file: the rows are not raw values (written with a text Field format, for other "
    "programs)";

enum class FrameRows {
  kRaw,     // the size of the raw rows (their separators are checked as read)
  kShort,   // fewer bytes, but what is there begins as raw rows: cut short
  kNotRaw,  // not rows of raw values
};

// Examines the file from its position (left unchanged) for a grid of this
// shape, without reading it whole: its size, and for a short file its first
// row and separator.
FrameRows CheckFrameRows(std::FILE* file, int nX, int nY, int accuracy);

// A byte a printf number format writes, with the blanks and tabs around it.
bool IsTextByte(unsigned char byte);

// What reading the rows of a frame saw besides the values.
struct FrameRowsSeen {
  bool separatorsCrLf = true;  // every separator read was CR LF
  bool allText = true;         // every value byte was a text byte
  // The rows are raw values.
  bool Raw() const { return separatorsCrLf && !allText; }
};

}  // namespace kor
