#pragma once
// The keys of a list that another program (an editor, another window)
// rewrote while the document held it: every key the file now gives another
// value is taken, except those the document itself changed since it last
// read or wrote the list, which stay the document's.

#include <string>
#include <vector>

#include "plot_framework/lists/parameter_block.h"

namespace kor {

struct TakenListKeys {
  ParameterBlock parameters;  // the document's block with the file's keys taken
  bool taken = false;         // any key was taken
  // The block as the file now gives it: what the next comparison starts from.
  std::vector<std::string> fileKeys;
};

// current: the document's block; base: the block as formatted when the list
// was last read or written (FormatParameterBlock); fileLines: the list's
// lines as read now.
TakenListKeys TakeListKeys(const ParameterBlock& current, const std::vector<std::string>& base,
                           const std::vector<std::string>& fileLines,
                           const std::vector<ExtraParameterKey>& extraKeys);

}  // namespace kor
