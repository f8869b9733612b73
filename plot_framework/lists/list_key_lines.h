#pragma once
// The key lines a save writes: a key whose line in the list still gives the
// value the document holds stays as the list has it, byte for byte ("#Xmin
// 1.0", blanks, a note); so does a line that gives part of a key's value
// ("#PointDrawFlag 1", the markers only) while the rest is as it was read.
// Any other key is written as the program writes it, with the note of its
// line put back.

#include <string>
#include <vector>

#include "plot_framework/lists/parameter_block.h"

namespace kor {

// block: the document's parameters; previous: the list as last read or
// written; readKeys: FormatParameterBlock of the block as that list gave it
// (empty when not known: then only a line giving a whole value stays). One
// line per key, in FormatParameterBlock's order.
std::vector<std::string> KeyLinesToWrite(const ParameterBlock& block,
                                         const std::vector<ExtraParameterKey>& extraKeys,
                                         const std::vector<std::string>& previous,
                                         const std::vector<std::string>& readKeys);

}  // namespace kor
