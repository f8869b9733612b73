#pragma once
// Save As of a task document: the task file copied byte for byte under a
// new name. The copy goes to a temporary file beside the target and is
// renamed over it, so a failure leaves the target as it was and nothing
// partial behind. The task file itself as target (the same file under any
// name) is refused: rewriting it while reading it would lose it.

#include <string>

namespace kor::app {

// True when target now holds the bytes of source; otherwise *failure (when
// given) says why, as the system does.
bool CopyTaskFile(const std::string& source, const std::string& target,
                  std::string* failure = nullptr);

}  // namespace kor::app
