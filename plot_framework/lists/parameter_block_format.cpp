#include <cmath>
#include <utility>

#include "platform/c_locale.h"
#include "plot_framework/lists/parameter_block.h"

namespace kor {

namespace {
using platform::FormatC;

// A text value as it may stand in one line: no line ends, no 0x01 (the
// profile mirror's line separator), no leading blanks (the key's one blank
// separates it).
std::string LineValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\r' && c != '\n' && c != '\x01') out.push_back(c);
  }
  const size_t first = out.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : out.substr(first);
}

std::string ColorLine(const char* key, ColorRef color) {
  return FormatC("%s %d;", key, static_cast<int32_t>(color));
}

// A range key reads back as the range shown: "%g" where its six digits give
// that range again, to a share of its width far below a pixel (so every list
// written before keeps its bytes, a zoom's rounding noise included), else the
// fewest digits that do; 17 give the very double. A range of no width reads
// back exactly.
constexpr double kRangeReadBackShare = 1e-6;

std::string RangeNumber(double value, double otherEnd) {
  const double width = std::fabs(value - otherEnd);
  const double slack = std::isfinite(width) ? kRangeReadBackShare * width : 0.0;
  std::string number = FormatC("%g", value);
  for (int digits = 7; digits <= 17 && std::isfinite(value) &&
                       !(std::fabs(platform::AtofC(number.c_str()) - value) <= slack);
       ++digits)
    number = FormatC("%.*g", digits, value);
  return number;
}

// The four range keys of a block.
std::vector<std::string> RangeLines(const ParameterBlock& b) {
  return {"#Xmin " + RangeNumber(b.Xmin, b.Xmax), "#Xmax " + RangeNumber(b.Xmax, b.Xmin),
          "#Ymin " + RangeNumber(b.Ymin, b.Ymax), "#Ymax " + RangeNumber(b.Ymax, b.Ymin)};
}
}  // namespace

std::vector<std::string> FormatParameterBlock(const ParameterBlock& b,
                                              const std::vector<ExtraParameterKey>& extraKeys) {
  std::vector<std::string> lines;
  for (size_t k = 0; k < extraKeys.size(); ++k) {
    const ExtraParameterValue value = k < b.extras.size() ? b.extras[k] : ExtraParameterValue{};
    lines.push_back(extraKeys[k].isText ? extraKeys[k].key + " " + LineValue(value.text)
                                        : FormatC("%s %g", extraKeys[k].key.c_str(), value.number));
  }
  lines.push_back(FormatC("#PointDrawFlag %d; %d;", b.DrawPoint, b.Reduct));
  lines.push_back(FormatC("#nXType %d", b.nXType));
  lines.push_back(FormatC("#nYType %d", b.nYType));
  for (std::string& line : RangeLines(b)) lines.push_back(std::move(line));
  lines.push_back(FormatC("#nAFlagX %d", b.nAFlagX));
  lines.push_back(FormatC("#nAFlagY %d", b.nAFlagY));
  lines.push_back("#EditorFileName " + LineValue(b.EditorFileName));
  const FontSpec& f = b.sDrawTextFont;
  lines.push_back(FormatC("#sDrawTextFont %s;%ld;%ld;%ld;%ld;%ld;%d;%d;%d;%d;",
                          LineValue(f.face).c_str(), f.height, f.width, f.escapement, f.orientation,
                          f.weight, f.italic, f.underline, f.strikeOut, f.quality));
  lines.push_back(ColorLine("#sDrawTextColor", b.sDrawTextColor));
  lines.push_back(ColorLine("#sDrawBckgrdColor", b.sDrawBckgrdColor));
  lines.push_back(ColorLine("#sDrawAxiesColor", b.sDrawAxiesColor));
  lines.push_back(ColorLine("#sDrawGridColor", b.sDrawGridColor));
  std::string points = FormatC("#sDrawPointColor %d;", static_cast<int32_t>(b.sDrawPointColor));
  for (const GraphStyle& slot : b.Slots) {
    points +=
        FormatC(" %d; %d; %d;", static_cast<int32_t>(slot.Color), slot.PenStyle, slot.PenWidth);
  }
  lines.push_back(points);
  return lines;
}

std::vector<std::string> FormatNewListKeys(const ParameterBlock& b) {
  std::vector<std::string> lines = {FormatC("#PointDrawFlag %d", b.DrawPoint),
                                    FormatC("#nXType %d", b.nXType),
                                    FormatC("#nYType %d", b.nYType)};
  for (std::string& line : RangeLines(b)) lines.push_back(std::move(line));
  lines.push_back(FormatC("#nAFlagX %d", b.nAFlagX));
  lines.push_back(FormatC("#nAFlagY %d", b.nAFlagY));
  return lines;
}

}  // namespace kor
