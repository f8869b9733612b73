/*
 * Parses one key line of a list into a ParameterBlock. ParseParameterLine cleans the line, tries
 * the extra keys first, then tests each common key as a prefix on its own. A line can therefore
 * set several members when keys share a beginning. Numbers are read in the C locale through
 * ScanInteger, ScanIntegerList and StrtodC. A value that cannot be read leaves its member
 * unchanged, and a list of values stops at the first missing one while keeping those read before
 * it.
 */
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/c_locale.h"
#include "plot_framework/lists/list_line.h"
#include "plot_framework/lists/parameter_block.h"

namespace kor {

namespace {
// Reads one "%d"-style integer at p (leading white space skipped) and moves p
// behind it; nullopt when there is none or it does not fit 32 bits (as a
// signed value, or as an unsigned one for colours).
std::optional<long long> ScanInteger(const char*& p) {
  const char* q = p;
  while (std::isspace(static_cast<unsigned char>(*q))) ++q;
  const char* start = q;
  if (*q == '+' || *q == '-') ++q;
  if (!std::isdigit(static_cast<unsigned char>(*q))) return std::nullopt;
  while (std::isdigit(static_cast<unsigned char>(*q))) ++q;
  // More than 12 characters of sign and digits cannot fit 32 bits, and this also keeps strtoll
  // clear of its own overflow. A value padded with many leading zeros is refused as well.
  if (q - start > 12) return std::nullopt;
  const long long value = std::strtoll(start, nullptr, 10);
  // The accepted range runs from INT_MIN to UINT32_MAX so that colours written as unsigned pass;
  // SetInt narrows it further.
  if (value < INT_MIN || value > static_cast<long long>(UINT32_MAX)) return std::nullopt;
  // p moves only on success, so a failed read leaves the caller's position where it was.
  p = q;
  return value;
}

// "%d;" repeated: the values read until one is missing or not followed by ';'
// (that last value still counts, as sscanf would have stored it).
std::vector<long long> ScanIntegerList(const char* p, size_t most) {
  std::vector<long long> values;
  while (values.size() < most) {
    std::optional<long long> v = ScanInteger(p);
    if (!v) break;
    values.push_back(*v);
    // Example: "1; 2 3;" gives 1 and 2. The 2 counts although no ';' follows it, and the 3 is
    // never read.
    if (*p != ';') break;
    ++p;
  }
  return values;
}

void SetInt(int& member, const char* text) {
  std::optional<long long> v = ScanInteger(text);
  // A value above INT_MAX, which ScanInteger accepts for colours, leaves the member as it was.
  if (v && *v <= INT_MAX) member = static_cast<int>(*v);
}

void SetColor(ColorRef& member, const char* text) {
  std::optional<long long> v = ScanInteger(text);
  // A negative value wraps through uint32_t: -1 gives 0xFFFFFFFF.
  if (v) member = static_cast<ColorRef>(static_cast<uint32_t>(*v));
}

// "%lg"; values that are not finite are refused as well, since the ranges
// feed coordinate arithmetic.
void SetDouble(double& member, const char* text) {
  char* end = nullptr;
  // end equals text when nothing numeric follows the key, and then the member is kept.
  const double value = platform::StrtodC(text, &end);
  if (end != text && std::isfinite(value)) member = value;
}

void SetPointColor(ColorRef color, ParameterBlock& b) {
  b.sDrawPointColor = color;
  // Every slot's marker colour follows the point colour.
  for (GraphStyle& slot : b.Slots) slot.MarkerColor = color;
}

void ApplyPointColors(ParameterBlock& b, const char* text) {
  const std::vector<long long> values = ScanIntegerList(text, 49);
  // Only a full list is applied per slot: the point colour, then colour, pen style and pen width
  // for each slot. With fewer values, only the first one, the point colour, is taken.
  if (values.size() == 49) {
    SetPointColor(static_cast<ColorRef>(values[0]), b);
    for (size_t s = 0; s < b.Slots.size(); ++s) {
      GraphStyle& slot = b.Slots[s];
      slot.Color = static_cast<ColorRef>(values[1 + 3 * s]);
      slot.PenStyle = ClampPenStyle(
          static_cast<int>(std::clamp<long long>(values[2 + 3 * s], -1, kPenStyleCount)));
      slot.PenWidth = static_cast<int>(values[3 + 3 * s]);
    }
    return;
  }
  std::optional<long long> first = ScanInteger(text);
  if (first) SetPointColor(static_cast<ColorRef>(*first), b);
}

// "#sDrawTextFont Face Name;height;width;escapement;orientation;weight;
// italic;underline;strike-out;quality;" with values missing at the end kept.
void ApplyFont(FontSpec& font, const std::string& line, size_t keyLength) {
  const size_t semicolon = line.find(';', keyLength);
  // A ';' right after the key, with no blank and no face, leaves the whole font unchanged.
  // "#sDrawTextFont ;" instead sets an empty face.
  if (semicolon == std::string::npos || semicolon == keyLength) return;
  const size_t faceStart = keyLength + 1;
  // The face runs from after the key's blank to the first ';' and may hold blanks. Example:
  // "#sDrawTextFont Times New Roman;-13;" gives face "Times New Roman" and height -13.
  font.face = semicolon > faceStart ? line.substr(faceStart, semicolon - faceStart) : "";
  if (font.face.size() > 31) font.face.resize(31);
  const std::vector<long long> v = ScanIntegerList(line.c_str() + semicolon + 1, 9);
  long* longs[] = {&font.height, &font.width, &font.escapement, &font.orientation, &font.weight};
  uint8_t* bytes[] = {&font.italic, &font.underline, &font.strikeOut, &font.quality};
  // Values missing at the end keep their members. charSet, the precisions and pitchAndFamily are
  // never read from the line.
  for (size_t k = 0; k < v.size(); ++k) {
    if (k < 5) {
      *longs[k] = static_cast<long>(static_cast<int32_t>(v[k]));
    } else {
      *bytes[k - 5] = static_cast<uint8_t>(v[k]);
    }
  }
}

bool StartsWith(const std::string& line, const char* key) {
  return line.compare(0, std::strlen(key), key) == 0;
}
}  // namespace

void ParseParameterLine(ParameterBlock& b, std::string line,
                        const std::vector<ExtraParameterKey>& extraKeys) {
  CleanListLine(line);
  if (line.empty() || line[0] != '#') return;
  // value skips only the key's own characters. The blank before the value is skipped by
  // ScanInteger or StrtodC, and any letters glued to the key make the number unreadable.
  const auto value = [&line](const char* key) { return line.c_str() + std::strlen(key); };

  // extras grows to one value per extra key before any is set, and it is never shrunk.
  if (b.extras.size() < extraKeys.size()) b.extras.resize(extraKeys.size());
  for (size_t k = 0; k < extraKeys.size(); ++k) {
    const ExtraParameterKey& extra = extraKeys[k];
    if (line.compare(0, extra.key.size(), extra.key) != 0) continue;
    if (extra.isText) {
      // The text keeps the blank that follows the key.
      b.extras[k].text = line.substr(extra.key.size());
    } else {
      SetDouble(b.extras[k].number, line.c_str() + extra.key.size());
    }
  }
  // The key tests are not chained, so a line whose word begins with several keys sets each of
  // them.
  if (StartsWith(line, "#PointDrawFlag")) {
    const std::vector<long long> v = ScanIntegerList(value("#PointDrawFlag"), 2);
    // A value above INT_MAX keeps its member as it was. Reduct is read only when a ';' follows the
    // first value.
    if (v.size() > 0 && v[0] <= INT_MAX) b.DrawPoint = static_cast<int>(v[0]);
    if (v.size() > 1 && v[1] <= INT_MAX) b.Reduct = static_cast<int>(v[1]);
  }
  if (StartsWith(line, "#nXType")) SetInt(b.nXType, value("#nXType"));
  if (StartsWith(line, "#nYType")) SetInt(b.nYType, value("#nYType"));
  if (StartsWith(line, "#Xmin")) SetDouble(b.Xmin, value("#Xmin"));
  if (StartsWith(line, "#Xmax")) SetDouble(b.Xmax, value("#Xmax"));
  if (StartsWith(line, "#Ymin")) SetDouble(b.Ymin, value("#Ymin"));
  if (StartsWith(line, "#Ymax")) SetDouble(b.Ymax, value("#Ymax"));
  if (StartsWith(line, "#nAFlagX")) SetInt(b.nAFlagX, value("#nAFlagX"));
  if (StartsWith(line, "#nAFlagY")) SetInt(b.nAFlagY, value("#nAFlagY"));
  // The editor name is stored whole, its leading blank included, with no check on its content.
  if (StartsWith(line, "#EditorFileName")) b.EditorFileName = value("#EditorFileName");
  if (StartsWith(line, "#sDrawTextFont")) {
    ApplyFont(b.sDrawTextFont, line, std::strlen("#sDrawTextFont"));
  }
  if (StartsWith(line, "#sDrawTextColor")) SetColor(b.sDrawTextColor, value("#sDrawTextColor"));
  if (StartsWith(line, "#sDrawBckgrdColor")) {
    SetColor(b.sDrawBckgrdColor, value("#sDrawBckgrdColor"));
  }
  if (StartsWith(line, "#sDrawAxiesColor")) SetColor(b.sDrawAxiesColor, value("#sDrawAxiesColor"));
  if (StartsWith(line, "#sDrawGridColor")) SetColor(b.sDrawGridColor, value("#sDrawGridColor"));
  if (StartsWith(line, "#sDrawPointColor")) ApplyPointColors(b, value("#sDrawPointColor"));
}

}  // namespace kor
