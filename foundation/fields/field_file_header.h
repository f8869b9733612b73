#pragma once
// The header of a field file: the eleven text lines in front of the binary
// grid of a field frame (".ex"), of the field-distribution files (.SIN, .COS,
// .AMP, .FAZ) and of everything the field viewer shows. One codec serves the
// solvers that write these files and the viewer that reads them.
//
// Layout of a whole file:
//   "#KOR_GraphicsOutputFieldFile FormVer2.0 2000 "   (trailing blank)
//   "#KORGROFLD_nT %d"          "#KORGROFLD_Time %lg"   "#KORGROFLD_Delta %lg"
//   "#KORGROFLD_Xmin %lg"       "#KORGROFLD_Ymin %lg"   "#KORGROFLD_Accuracy %d"
//   "#KORGROFLD_LongUnit %s %lg"  "#KORGROFLD_TimeUnit %s %lg"
//   "#KORGROFLD_nX %d"          "#KORGROFLD_nY %d"
// each line ended by CR LF except the nY line; then nY rows (row 0 first),
// each a CR LF followed by nX values of `accuracy` bytes (little-endian IEEE).
// The CR LF of row 0 therefore ends the nY line for a line reader, and the
// data starts right after it. Numbers are C-locale.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace kor {

inline constexpr std::string_view kFieldFileSignature =
    "#KOR_GraphicsOutputFieldFile FormVer2.0 2000 ";
inline constexpr std::string_view kFieldFileRowSeparator = "\r\n";
// Header lines longer than this (without the line end) make a bad header.
inline constexpr size_t kFieldFileHeaderLineLimit = 9999;
// Error text of a missing header line or a line without its tag.
inline constexpr const char* kFieldFileBadHeaderText = "bad data file";

struct FieldFileHeader {
  int stepNumber = 0;              // nT
  double time = 0.0;               // seconds
  double delta = 0.0;              // grid step, metres
  double xMin = 0.0;               // X of column 0, metres
  double yMin = 0.0;               // Y of row 0, metres
  int accuracy = 8;                // bytes per stored value
  std::string longUnitName = "m";  // LONG_UNIT name
  double longUnitFactor = 1.0;     // metres per length unit
  std::string timeUnitName = "s";  // TIME_UNIT name
  double timeUnitFactor = 1.0;     // seconds per time unit
  int nX = 0;                      // nodes per row
  int nY = 0;                      // rows

  bool operator==(const FieldFileHeader&) const = default;
};

// The eleven lines with CR LF after each but the last.
std::string FormatFieldFileHeader(const FieldFileHeader& header);

// Writes FormatFieldFileHeader(header) at the file's position. False when
// the write fails.
bool WriteFieldFileHeader(std::FILE* file, const FieldFileHeader& header);

// Reads the eleven lines from the file's position and leaves the position at
// the first value of row 0. A value that does not parse leaves the member as
// the caller set it (no error). False (kFieldFileBadHeaderText) when the file
// ends before a line, a line lacks its tag (compared over the whole tag,
// trailing blank included) or is longer than kFieldFileHeaderLineLimit.
bool ReadFieldFileHeader(std::FILE* file, FieldFileHeader& header);

// The same over a file held in memory; dataOffset receives the offset of the
// first value of row 0.
bool ParseFieldFileHeader(std::string_view bytes, FieldFileHeader& header, size_t& dataOffset);

// Values in the grid: nX·nY as 64 bits, or -1 when nX or nY is below 1.
int64_t FieldFileCellCount(const FieldFileHeader& header);

// Bytes from the first value of row 0 to the end of the last value:
// nY·nX·accuracy + 2·(nY − 1). -1 when nX, nY or accuracy is below 1 or
// the size does not fit in 63 bits.
// Readers compare it with the file's length before allocating.
int64_t FieldFileDataBytes(const FieldFileHeader& header);

}  // namespace kor
