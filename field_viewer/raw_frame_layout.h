#pragma once
// Whether the bytes after a field frame's header are the rows of raw values
// its header announces. A solver set to a text number format for the field
// writes the same header with rows of text instead (for other programs and
// for reading by eye): such a frame is told apart and refused, never drawn
// as values. A header whose grid is not the one its raw rows hold is told
// as that, with both sizes, never as text.
//
// A raw frame's size follows from its header: the header, then nY rows of
// nX values of `accuracy` bytes, each row after the first preceded by CR LF
// (a CR LF after the last row may stand too). Its rows hold no more and no
// fewer bytes, its separators are CR LF, and not every one of its value
// bytes is a character of text.

#include <cstdint>
#include <cstdio>
#include <string>

namespace kor {

// The reading error of a frame whose rows are text.
inline constexpr const char kFrameRowsNotRawText[] =
    "bad data file: the rows are not raw values (written with a text Field format, for other "
    "programs)";

enum class FrameRows {
  kRaw,     // the size of the raw rows (their separators are checked as read)
  kMisfit,  // another size, and no text: the header's grid is not the one there
  kNotRaw,  // rows of text
};

// Examines the file from its position (left unchanged) for a grid of this
// shape, without reading it whole: its size and, when that is not the
// grid's, its first bytes.
FrameRows CheckFrameRows(std::FILE* file, int nX, int nY, int accuracy);

// The reading error of a grid that does not fit the bytes after the header:
// the bytes the header's grid needs and the bytes held.
std::string GridMisfitText(int nX, int nY, int accuracy, int64_t needed, int64_t held);

// The reading error of raw rows of the header's size whose separators are
// not CR LF.
std::string RowSeparatorsText(int nX);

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
