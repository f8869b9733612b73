// Polygons: the material (and for moving polygons signal, phase and W) on
// the first line, then at least three point lines "L x; y;".

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "foundation/sections/block_grammar.h"
#include "foundation/sections/section_fields.h"
#include "platform/c_locale.h"

namespace kor {

using platform::FormatC;

namespace {

// One point line at the start of line: "L " and two fields. pos is the
// position of the line in points and moves to the next line.
bool ParsePointLine(BlockParseContext& c, std::string_view points, size_t& pos, double& x,
                    double& y) {
  const std::string line(points.substr(std::min(pos, points.size())));
  if (!StartsWith(line, "L ")) {
    c.error.SetErrorString(
        FormatC("Unknow keyword {%s} for %s, use %s x; y;", line.c_str(), "POLYGON_STAT ", "L "));
    return false;
  }
  size_t at = pos + 2;
  const double factor = c.param.GetLongUnitFactor();
  double* targets[2] = {&x, &y};
  for (double* target : targets) {
    std::string field;
    if (!NextSectionField(points, at, field)) {
      c.error.SetError("Missing separator ;");
      return false;
    }
    double value = 0.0;
    if (!EvaluateBlockField(c, line, RemoveFieldBlanks(field), value)) return false;
    *target = value * factor;
  }
  const size_t lineFeed = points.find('\n', at);
  pos = lineFeed == std::string_view::npos ? points.size() : lineFeed + 1;
  return true;
}

}  // namespace

void ParsePolygon(BlockParseContext& c, const char* keyword, bool moving, bool& materialRead) {
  BlockEntry& e = c.entry;
  if (moving && BlockTextTooLong(c)) return;
  const std::string text = e.keyword;
  if (moving) e.keyword = keyword;
  const std::string_view rest = std::string_view(text).substr(std::strlen(keyword));

  size_t pos = 0;
  std::string field;
  if (!NextSectionField(rest, pos, field)) {
    c.error.SetError("Missing separator ;");
    return;
  }
  e.material = RemoveFieldBlanks(field);
  e.type = MaterialType(e.material);
  materialRead = true;
  if (moving) {
    for (std::string* target : {&e.signal, &e.phase, &e.w}) {
      if (!NextSectionField(rest, pos, field)) {
        c.error.SetErrorString(FormatC("Missing separator ';' in {%s}", text.c_str()));
        return;
      }
      *target = RemoveFieldBlanks(field);
    }
  }

  const size_t firstLineEnd = rest.find('\n', pos);
  if (firstLineEnd == std::string_view::npos) {
    c.error.SetErrorString(
        FormatC("Missing lines %s x; y; for %s in {%s}", "L ", "POLYGON_STAT ", text.c_str()));
    return;
  }
  const std::string_view points = rest.substr(firstLineEnd + 1);
  const size_t count = static_cast<size_t>(std::count(points.begin(), points.end(), '\n'));
  if (count < 3) {
    c.error.SetErrorString(FormatC("Number's of lines %s x; y; < 3 for %s in {%s}", "L ",
                                   "POLYGON_STAT ", text.c_str()));
    return;
  }
  // The count is bounded by the text's own length (one line feed per point).
  try {
    e.pointsX.assign(count, 0.0);
  } catch (const std::bad_alloc&) {
    e.pointsX.clear();
    c.error.SetErrorString(
        FormatC("In{%s%d;} memory allocation error for dX array", "BLOCK ", c.n));
    return;
  }
  try {
    e.pointsY.assign(count, 0.0);
  } catch (const std::bad_alloc&) {
    e.pointsX.clear();
    e.pointsY.clear();
    c.error.SetErrorString(
        FormatC("In{%s%d;} memory allocation error for dY array", "BLOCK ", c.n));
    return;
  }
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!ParsePointLine(c, points, at, e.pointsX[i], e.pointsY[i])) return;
  }
}

}  // namespace kor
