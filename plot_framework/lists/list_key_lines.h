#pragma once
// The key lines a save writes: a key whose line in the list still gives the
// value the document holds stays as the list has it, byte for byte ("#Xmin
// 1.0", blanks, a note); any other key is written as the program writes
// it, with the note of its line put back.

#include <string>
#include <vector>

#include "plot_framework/lists/parameter_block.h"

namespace kor {

// block: the document's parameters; previous: the list as last read or
// written. One line per key, in FormatParameterBlock's order.
std::vector<std::string> KeyLinesToWrite(const ParameterBlock& block,
                                         const std::vector<ExtraParameterKey>& extraKeys,
                                         const std::vector<std::string>& previous);

}  // namespace kor
