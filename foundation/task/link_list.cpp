// The "#LINK_LIST" lines of CKorVXH_IndanTopology.

#include <climits>
#include <cmath>
#include <string>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/sections/block_type_code.h"
#include "foundation/sections/input_side.h"
#include "foundation/sections/section_fields.h"
#include "foundation/task/indan_topology.h"
#include "platform/c_locale.h"

namespace kor {

using platform::FormatC;

namespace {

// The block number must be a whole number that fits an int (the range test
// also refuses NaN and infinities before any conversion).
bool IsWholeBlockNumber(double value) {
  // The negated test is false for NaN, since every comparison with NaN is false, and for values
  // outside the int range, so the cast below only sees values that fit.
  if (!(value >= static_cast<double>(INT_MIN) && value <= static_cast<double>(INT_MAX)))
    return false;
  // A truncation round trip: 7.0 passes, while 7.5 becomes 7 and fails.
  return static_cast<double>(static_cast<int>(value)) == value;
}

}  // namespace

// Needs param_ for the length unit and grid box. Each field of "T n; x0; y0;" is evaluated as an
// expression; with LONG_UNIT cm the factor is 0.01, and "T 2; 0.5; 0;" places block 2 at x0 =
// 0.005.
void CKorVXH_IndanTopology::ParseLinkLine(std::string_view line, CKorLibError& error) {
  if (error.IsError()) return;
  if (param_ == nullptr) {
    error.SetErrorString(FormatC("section %s isn't init in %s", "#PARM", "#LINK_LIST"));
    return;
  }
  line = CutLineEnd(line);
  const std::string text(line);
  if (!StartsWith(line, "T ")) {
    error.SetErrorString(
        FormatC("Unknown keyword {%s} in %s section use {%s}", text.c_str(), "#LINK_LIST", "T "));
    return;
  }
  std::string fields[3];
  // The fields start after the "T " prefix.
  size_t pos = 2;
  for (std::string& field : fields) {
    if (!NextSectionField(line, pos, field)) {
      error.SetErrorString(FormatC("Missing separator ';' in {%s}", text.c_str()));
      return;
    }
    field = RemoveFieldBlanks(field);
  }
  double values[3];
  for (int i = 0; i < 3; ++i) {
    if (EvaluateFieldText(fields[i], values[i]) != 0) {
      error.SetErrorString(
          FormatC("In{%s}{%s}%s", text.c_str(), fields[i].c_str(), GetExpressionErrorText()));
      return;
    }
  }
  if (!IsWholeBlockNumber(values[0])) {
    error.SetErrorString(FormatC("In{%s} the block number {%s} must be an integer", text.c_str(),
                                 fields[0].c_str()));
    return;
  }
  const int n = static_cast<int>(values[0]);
  const double factor = param_->GetLongUnitFactor();
  const double x0 = values[1] * factor;
  const double y0 = values[2] * factor;
  blocks_.SetLinkPosition(n, x0, y0, error);
  if (error.IsError()) return;
  CKorVXH_BlockList* block = blocks_.FindBlock(n);
  // Without a block of that number nothing more is checked here.
  if (block == nullptr) return;
  const int type = block->GetBlockType();
  // A side code of zero or more becomes the block's type; in the tests an INPUT_X block linked at
  // x0 = 0 turns left and at X_MAX turns right.
  const int side = InputSideType(type, x0, y0, *param_);
  if (side >= 0) {
    block->SetBlockType(side);
    return;
  }
  double xMin, xMax, yMin, yMax;
  param_->GetBounds(xMin, xMax, yMin, yMax);
  // The bounds are divided by the factor so the message shows them in the unit the user wrote.
  if (type == kBlockInputLeft) {
    error.SetErrorString(
        FormatC("%s %d %s in %s section x0 must be %lg - for left input or %lg - for right input",
                "BLOCK ", n, "INPUT_X ", "#LINK_LIST", xMin / factor, xMax / factor));
  } else {
    error.SetErrorString(
        FormatC("%s %d %s in %s section y0 must be %lg - for bottom input or %lg - for top input",
                "BLOCK ", n, "INPUT_Y ", "#LINK_LIST", yMin / factor, yMax / factor));
  }
}

}  // namespace kor
