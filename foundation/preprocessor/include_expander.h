#pragma once
// The "#include" pass of the preprocessor and the double-backslash comments
// that it removes before and after every splice.

#include <cstdint>
#include <string_view>

#include "foundation/preprocessor/preproc_run.h"

namespace kor {

// At most this many levels of included files.
inline constexpr int kMaxIncludeDepth = 64;
// The longest name of an included file together with the task folder and
// its separator.
inline constexpr size_t kMaxIncludePath = 260;

// Removes every double-backslash comment from the cell after `from` up to
// the cell `stop` (-1: the end of the text): the rest of the logical line
// and its line-end cell become a blank and a line feed, so the next logical
// line continues this one. A comment in a line longer than the line limit
// stops the pass silently.
void RemoveDoubleBackslashComments(PreprocText& text, int32_t from, int32_t stop);

// Splices every "#include " / "#include\t" line's file in place, searching
// included text again, at most kMaxIncludeDepth levels deep. Names are
// relative to run.folder ('\' read as '/', trailing blanks dropped).
// Returns 0 or a negative code with run.message set.
int ExpandIncludes(PreprocRun& run);

// True for a name that could leave the task folder: one holding ':' or a
// component ('/' or '\' separated) that is two or more dots once blanks and
// tabs are left out.
bool IsForbiddenIncludePath(std::string_view name);

}  // namespace kor
