#pragma once
// The checks of every "#define" line before any macro is expanded: each
// line must end within the line limit, each head must parse, and no name
// may be defined twice (used or not).

#include <cstdint>
#include <string>

#include "foundation/preprocessor/preproc_run.h"

namespace kor {

// The cell before the next "#define " / "#define\t" after `from` (at any
// character position), or -1. Moves the cursor.
int32_t FindNextDefine(PreprocText& text, int32_t from);

// Every "#define " line must end at a line end within the line limit.
// tempNameLength: length of the preprocessor's temporary name, which with
// the task folder must stay below 512 characters. Returns 0 or a negative
// code with run.message set.
int CheckDefineLines(PreprocRun& run, size_t tempNameLength);

// Parses every head and refuses a name defined twice ("Redefined ...").
// Returns 0 or a negative code with run.message set.
int BuildMacroTable(PreprocRun& run);

}  // namespace kor
