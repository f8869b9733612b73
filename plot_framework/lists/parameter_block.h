#pragma once
// ParameterBlock: the plot parameters that a graph-list document keeps as
// key lines ("#Xmin 1" ...), also mirrored in the program's profile so that
// the last saved settings become every new list's defaults.

#include <cstdint>
#include <string>
#include <vector>

#include "plot_framework/lists/graph_style.h"

namespace kor {

// The font fields a list keeps of the plot's text font.
struct FontSpec {
  std::string face = "Times New Roman";  // at most 31 characters
  long height = 0;
  long width = 0;
  long escapement = 0;
  long orientation = 0;
  long weight = 400;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 0;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 2;
  uint8_t pitchAndFamily = 0x20;
};

// A key that one program's lists carry in front of the common block: a
// number ("%lg") or a text (the rest of the line).
struct ExtraParameterKey {
  std::string key;
  bool isText = false;
};

struct ExtraParameterValue {
  double number = 0.0;
  std::string text;
};

struct ParameterBlock {
  int DrawPoint = 0;  // markers drawn
  int Reduct = 1;     // markers thinned to about 20 per graph
  int nXType = 0;
  int nYType = 0;
  double Xmin = 1.0;
  double Xmax = 10.0;
  double Ymin = 1.0;
  double Ymax = 1.2;
  int nAFlagX = 1;
  int nAFlagY = 1;
  // As read: the rest of the line behind the key, its separating blank
  // included (leading blanks are skipped when the editor starts).
  std::string EditorFileName = "xdg-open";
  FontSpec sDrawTextFont;
  ColorRef sDrawTextColor = 0;
  ColorRef sDrawBckgrdColor = 0xFFFFFF;
  ColorRef sDrawAxiesColor = 0;
  ColorRef sDrawGridColor = 0;
  ColorRef sDrawPointColor = 255;
  StyleSlots Slots = DefaultStyleSlots(255);
  // Values of the flavour's extra keys, in the keys' order.
  std::vector<ExtraParameterValue> extras;
};

// The ranges the view's commands set, with their automatic flags.
struct ShownRange {
  double Xmin = 0.0;
  double Xmax = 0.0;
  double Ymin = 0.0;
  double Ymax = 0.0;
  int nAFlagX = 0;
  int nAFlagY = 0;
  bool operator==(const ShownRange&) const = default;
  bool SameX(const ShownRange& other) const {
    return Xmin == other.Xmin && Xmax == other.Xmax && nAFlagX == other.nAFlagX;
  }
};

inline ShownRange ShownRangeOf(const ParameterBlock& block) {
  return {block.Xmin, block.Xmax, block.Ymin, block.Ymax, block.nAFlagX, block.nAFlagY};
}

inline void SetShownRange(ParameterBlock& block, const ShownRange& range) {
  block.Xmin = range.Xmin;
  block.Xmax = range.Xmax;
  block.Ymin = range.Ymin;
  block.Ymax = range.Ymax;
  block.nAFlagX = range.nAFlagX;
  block.nAFlagY = range.nAFlagY;
}

// Applies one line (cleaned first). Lines not beginning with '#' and keys
// not known are ignored; a value that cannot be read leaves its member as
// it was. A key matches every word that begins with it.
void ParseParameterLine(ParameterBlock& block, std::string line,
                        const std::vector<ExtraParameterKey>& extraKeys = {});

// The block as the list file carries it, one line per key, extra keys first,
// no line ends.
std::vector<std::string> FormatParameterBlock(const ParameterBlock& block,
                                              const std::vector<ExtraParameterKey>& extraKeys = {});

// The nine keys a new list made for a data file carries when its flavour
// asks for them: "#PointDrawFlag" (markers only), the axis types, the
// ranges and the automatic flags.
std::vector<std::string> FormatNewListKeys(const ParameterBlock& block);

}  // namespace kor
