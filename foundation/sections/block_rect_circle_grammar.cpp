// Rectangles and circle sectors, resting ("_STAT" forms) and moving.

#include <cstring>
#include <span>
#include <string>

#include "foundation/sections/block_grammar.h"
#include "foundation/sections/section_fields.h"
#include "platform/c_locale.h"

namespace kor {

using platform::FormatC;

namespace {

// 2 pi plus 1e-12: a full circle in radians, also 360 with the task files'
// degree factor, is accepted.
constexpr double kFullCircle = 6.283185307180586;

// CheckRect tests the x order before the y order, and equal bounds fail. Values are divided by
// their factors for the message: with a length factor of 0.001, Xmin 0.005 and Xmax 0.002 print as
// 5 and 2.
bool CheckRect(BlockParseContext& c, const double* v, const double* f) {
  if (v[1] <= v[0]) {
    c.error.SetErrorString(
        FormatC("In{%s%d;} Xmin(%lg) >= Xmax(%lg)", "BLOCK ", c.n, v[0] / f[0], v[1] / f[1]));
  } else if (v[3] <= v[2]) {
    c.error.SetErrorString(
        FormatC("In{%s%d;} Ymin(%lg) >= Ymax(%lg)", "BLOCK ", c.n, v[2] / f[2], v[3] / f[3]));
  } else {
    return true;
  }
  return false;
}

// The moving circle tests the angle order last.
bool CheckCircle(BlockParseContext& c, const double* v, const double* f, bool moving) {
  // Both lambdas capture by reference, so each one formats the current v, f and c.n.
  const auto radiusOrder = [&] {
    c.error.SetErrorString(
        FormatC("In{%s%d;} Rmin(%lg) >= Rmax(%lg)", "BLOCK ", c.n, v[0] / f[0], v[1] / f[1]));
  };
  const auto angleOrder = [&] {
    c.error.SetErrorString(
        FormatC("In{%s%d;} FImin(%lg) >= FImax(%lg)", "BLOCK ", c.n, v[2] / f[2], v[3] / f[3]));
  };
  // The order of tests decides which error is reported. Take FImin 8 and FImax 7 in task units
  // with the radian factor: a resting sector reports the angle order, while a moving one reports
  // FImax > 2*PI first.
  if (v[1] <= v[0]) {
    radiusOrder();
  } else if (v[0] < 0) {
    c.error.SetErrorString(FormatC("In{%s%d;} Rmin(%lg) < 0.0", "BLOCK ", c.n, v[0] / f[0]));
  } else if (!moving && v[3] <= v[2]) {
    angleOrder();
  } else if (v[2] < 0) {
    c.error.SetErrorString(FormatC("In{%s%d;} FImin(%lg) < 0", "BLOCK ", c.n, v[2] / f[2]));
  } else if (v[3] > kFullCircle) {
    c.error.SetErrorString(FormatC("In{%s%d;} FImax(%lg) > 2*PI", "BLOCK ", c.n, v[3] / f[3]));
  } else if (moving && v[3] <= v[2]) {
    angleOrder();
  } else {
    return true;
  }
  return false;
}

}  // namespace

// ParseRectOrCircle reads the material, four scaled numbers and their order checks, and then
// spreads the optional trailing fields over slots that depend on the shape and on whether the
// block moves.
void ParseRectOrCircle(BlockParseContext& c, const char* keyword, bool circle, bool moving,
                       bool& materialRead) {
  BlockEntry& e = c.entry;
  if (BlockTextTooLong(c)) return;
  const std::string text = e.keyword;
  // Only moving forms replace the stored text with the bare keyword; resting forms keep e.keyword
  // as it was given.
  if (moving) e.keyword = keyword;
  const std::string stripped =
      RemoveFieldBlanks(std::string_view(text).substr(std::strlen(keyword)));
  const std::string work = keyword + stripped;

  size_t pos = 0;
  std::string field;
  if (!NextSectionField(stripped, pos, field)) {
    c.error.SetError("Missing separator ;");
    return;
  }
  e.material = field;
  e.type = MaterialType(field);
  materialRead = true;

  const double length = c.param.GetLongUnitFactor();
  const double angle = c.param.GetAngleUnitFactor();
  // For a circle, the radii use the length factor and the two angles use the angle factor.
  const double factors[4] = {length, length, circle ? angle : length, circle ? angle : length};
  for (int i = 0; i < 4; ++i) {
    if (!TakeBlockNumber(c, work, stripped, pos, factors[i], e.coord[i])) return;
  }
  if (circle ? !CheckCircle(c, e.coord, factors, moving) : !CheckRect(c, e.coord, factors)) return;

  // In moving forms, signal, phase, W and paramTexts[8] sit between the first four and the
  // remaining optional texts. For example, the 9th optional field of a moving rectangle lands in
  // paramTexts[4], which is GetParamText(5).
  std::string* t = e.paramTexts;
  std::string* restingRect[] = {&t[0], &t[1], &t[2], &t[3], &t[4], &t[5]};
  std::string* restingCircle[] = {&t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6], &t[7]};
  std::string* movingRect[] = {&t[0],    &t[1], &t[2], &t[3], &e.signal,
                               &e.phase, &e.w,  &t[8], &t[4], &t[5]};
  std::string* movingCircle[] = {&t[0], &t[1], &t[2], &t[3], &e.signal, &e.phase,
                                 &e.w,  &t[8], &t[4], &t[5], &t[6],     &t[7]};
  std::span<std::string* const> slots =
      moving ? (circle ? std::span<std::string* const>(movingCircle) : movingRect)
             : (circle ? std::span<std::string* const>(restingCircle) : restingRect);
  // Optional fields: the first missing separator ends them without error.
  for (std::string* slot : slots) {
    // After the first missing field, all later slots keep their previous values.
    if (!NextSectionField(stripped, pos, field)) break;
    *slot = field;
  }
}

}  // namespace kor
