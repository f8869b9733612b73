#pragma once
// Macro expansion: every "#define" line is removed and its calls in the
// text after it are replaced, the last definition first. So a macro acts
// only below its own line, the body of a later macro may call an earlier
// one, and the body of an earlier macro cannot call a later one.
//
// Calls: NAME for a macro without parameters (the character after the name
// stays); NAME(a;b; for one with parameters: the one character after the
// name is passed over, then one actual parameter per formal one, each
// ending with a ';' outside parentheses. The search resumes after the first
// character of each replacement, so a body that repeats its own name after
// its first character expands until the store is full.

#include "foundation/preprocessor/preproc_run.h"

namespace kor {

// Returns 0 or a negative code with run.message set (or the code alone for
// a line that cannot be read again).
int ExpandMacros(PreprocRun& run);

}  // namespace kor
