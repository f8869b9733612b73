// Input ports (INPUT_X, INPUT_Y) and permittivity-file blocks (FILE forms).

#include <string>

#include "foundation/sections/block_grammar.h"
#include "foundation/sections/section_fields.h"
#include "foundation/sections/uses_time_or_frequency.h"
#include "platform/c_locale.h"

namespace kor {

using platform::FormatC;

// ParseInput reads an INPUT_X or INPUT_Y block in a fixed order: a material that may be empty,
// METAL or MAGNETIC; two coordinates scaled by the length factor; two times scaled by the time
// factor; then an optional signal, a phase, and an optional W. Each failure sets c.error and
// returns, and fields already stored in the entry stay as they are.
void ParseInput(BlockParseContext& c, bool alongX) {
  BlockEntry& e = c.entry;
  if (BlockTextTooLong(c)) return;
  const char* keyword = alongX ? "INPUT_X " : "INPUT_Y ";
  // The text is copied before e.keyword is overwritten, because the fields are cut from this
  // original text.
  const std::string text = e.keyword;
  e.keyword = keyword;
  e.type = alongX ? kBlockInputLeft : kBlockInputTop;
  // Both keywords are 8 characters long, so cutting e.keyword.size() characters removes either
  // prefix.
  const std::string stripped = RemoveFieldBlanks(std::string_view(text).substr(e.keyword.size()));
  // work is the blank-free text that TakeBlockNumber and EvaluateBlockField quote in their
  // messages.
  const std::string work = keyword + stripped;

  size_t pos = 0;
  std::string field;
  if (!NextSectionField(stripped, pos, field)) {
    c.error.SetError("Missing separator ;");
    return;
  }
  if (!field.empty() && field != "METAL" && field != "MAGNETIC") {
    c.error.SetErrorString(FormatC("%s%d; first parameters in %s must be %s, %s or NULL", "BLOCK ",
                                   c.n, field.c_str(), "METAL", "MAGNETIC"));
    return;
  }
  e.material = field;

  const double length = c.param.GetLongUnitFactor();
  const double time = c.param.GetTimeUnitFactor();
  const double factors[4] = {length, length, time, time};
  for (int i = 0; i < 4; ++i) {
    if (!TakeBlockNumber(c, work, stripped, pos, factors[i], e.coord[i])) return;
  }
  const double* v = e.coord;
  // The bounds are divided back by the factor so the message shows task units. Equal bounds are
  // refused too: with Ymin 2 and Ymax 2 the block fails.
  if (v[1] <= v[0]) {
    c.error.SetErrorString(
        FormatC(alongX ? "In{%s%d;} Ymin(%lg) >= Ymax(%lg)" : "In{%s%d;} Xmin(%lg) >= Xmax(%lg)",
                "BLOCK ", c.n, v[0] / length, v[1] / length));
    return;
  }
  if (v[3] <= v[2]) {
    c.error.SetErrorString(
        FormatC("In{%s%d;} Tmin(%lg) >= Tmax(%lg)", "BLOCK ", c.n, v[2] / time, v[3] / time));
    return;
  }

  // Signal, phase and W; without a signal the port is complete.
  double value = 0.0;
  // Running out of fields after the four numbers is not an error, so signal, phase and W keep
  // their previous values.
  if (!NextSectionField(stripped, pos, field)) return;
  // A signal in square brackets names a port signal file.
  if (!StartsWith(field, "[") && !EvaluateBlockField(c, work, field, value)) return;
  e.signal = field;
  // Once a signal is given, a separator after it is required, so the phase field must be present.
  if (!NextSectionField(stripped, pos, field)) {
    c.error.SetErrorString(FormatC("Missing separator ';' in {%s}", work.c_str()));
    return;
  }
  if (!EvaluateBlockField(c, work, field, value)) return;
  e.phase = field;
  if (!NextSectionField(stripped, pos, field)) return;
  if (!field.empty()) {
    if (!EvaluateBlockField(c, work, field, value)) return;
    if (!(value + 1.0 > 0.0)) {  // also refuses NaN
      c.error.SetErrorString(FormatC("Error: input epsilon must be > 0 (block %d)", c.n));
      return;
    }
    // This check is on the text of W, so it runs only after W has already evaluated to a number.
    if (UsesTimeOrFrequency(field.c_str())) {
      c.error.SetErrorString(FormatC(
          "Error: the 8th parameter W {%s} of the input (block %d) must not depend on t or f; use "
          "a number or your own variables",
          field.c_str(), c.n));
      return;
    }
  }
  e.w = field;
}

void ParseFileBlock(BlockParseContext& c) {
  BlockEntry& e = c.entry;
  if (BlockTextTooLong(c)) return;
  const std::string text = e.keyword;
  const char* keyword = "FILE ";
  for (const char* form : {"FILE_N ", "FILE_B ", "FILE_Y "}) {
    if (StartsWith(text, form)) keyword = form;
  }
  e.keyword = keyword;
  e.type = kBlockDielectric;
  const std::string stripped = RemoveFieldBlanks(std::string_view(text).substr(e.keyword.size()));
  size_t pos = 0;
  std::string field;
  if (!NextSectionField(stripped, pos, field)) {
    c.error.SetError("Missing separator ;");
    return;
  }
  e.material = field;
}

}  // namespace kor
