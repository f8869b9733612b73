#include "plot_framework/lists/list_key_lines.h"

#include <climits>
#include <map>

#include "plot_framework/lists/list_key_comments.h"
#include "plot_framework/lists/list_line.h"

namespace kor {

namespace {

int Other(int value) {
  return value == INT_MAX ? 0 : value + 1;
}
long Other(long value) {
  return value == LONG_MAX ? 0 : value + 1;
}
double Other(double value) {
  return value == 0.0 ? 1.0 : -2.0 * value;
}

// A block that differs from b in every value a key line gives: a line
// parsed onto it that comes out as b's line has set the whole key.
ParameterBlock EveryValueOther(ParameterBlock b) {
  for (int* value : {&b.DrawPoint, &b.Reduct, &b.nXType, &b.nYType, &b.nAFlagX, &b.nAFlagY})
    *value = Other(*value);
  for (double* value : {&b.Xmin, &b.Xmax, &b.Ymin, &b.Ymax}) *value = Other(*value);
  b.EditorFileName += '\x02';
  FontSpec& f = b.sDrawTextFont;
  f.face += '\x02';
  for (long* value : {&f.height, &f.width, &f.escapement, &f.orientation, &f.weight})
    *value = Other(*value);
  for (uint8_t* value : {&f.italic, &f.underline, &f.strikeOut, &f.quality}) ++*value;
  for (ColorRef* color : {&b.sDrawTextColor, &b.sDrawBckgrdColor, &b.sDrawAxiesColor,
                          &b.sDrawGridColor, &b.sDrawPointColor})
    ++*color;
  for (GraphStyle& slot : b.Slots) {
    ++slot.Color;
    slot.PenStyle = Other(slot.PenStyle);
    slot.PenWidth = Other(slot.PenWidth);
  }
  for (ExtraParameterValue& extra : b.extras) {
    extra.number = Other(extra.number);
    extra.text += '\x02';
  }
  return b;
}

ParameterBlock ParsedOnto(ParameterBlock b, const std::string& line,
                          const std::vector<ExtraParameterKey>& extraKeys) {
  ParseParameterLine(b, line, extraKeys);
  return b;
}
}  // namespace

std::vector<std::string> KeyLinesToWrite(const ParameterBlock& block,
                                         const std::vector<ExtraParameterKey>& extraKeys,
                                         const std::vector<std::string>& previous,
                                         const std::vector<std::string>& readKeys) {
  const std::vector<std::string> formatted = FormatParameterBlock(block, extraKeys);
  std::vector<std::string> lines = WithKeyComments(formatted, previous);
  // A key given more than once takes its value from its last line.
  std::map<std::string, const std::string*> listed;
  for (const std::string& line : previous) {
    const std::string key = ListLineKey(line);
    if (!key.empty()) listed[key] = &line;
  }
  const ParameterBlock other = EveryValueOther(block);
  const std::vector<std::string> otherLines = FormatParameterBlock(other, extraKeys);
  // Key k's line of base with line parsed onto it.
  const auto keyOver = [&](const ParameterBlock& base, const std::string& line, size_t k) {
    return FormatParameterBlock(ParsedOnto(base, line, extraKeys), extraKeys)[k];
  };
  for (size_t k = 0; k < formatted.size(); ++k) {
    const auto found = listed.find(ListLineKey(formatted[k]));
    if (found == listed.end()) continue;
    const std::string& line = *found->second;
    // What the line leaves of the key is as it was read: over that, the line
    // gives the value held. Unknown, the line must give the whole value.
    const bool readKnown = readKeys.size() == formatted.size() &&
                           ListLineKey(readKeys[k]) == ListLineKey(formatted[k]);
    const ParameterBlock under = readKnown ? ParsedOnto(other, readKeys[k], extraKeys) : other;
    // It gives some of the key, the value held, and nothing else.
    const bool givesTheValue =
        keyOver(other, line, k) != otherLines[k] && keyOver(under, line, k) == formatted[k] &&
        FormatParameterBlock(ParsedOnto(block, line, extraKeys), extraKeys) == formatted;
    if (givesTheValue) lines[k] = line;
  }
  return lines;
}

}  // namespace kor
