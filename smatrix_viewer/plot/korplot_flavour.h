#pragma once
// The graph-list flavour of KORPLOT: ".soc" lists of S-matrix files, whose
// graphs are elements of an S-matrix against frequency. The list carries the
// user X unit ("#dXAxiesUnit", "#dXAxiesName") in front of the common block;
// graph numbers are element numbers that only the readers clamp, so a list
// keeps what the user wrote until a read succeeds. The S-matrix readers plug
// in as the loader.

#include <functional>
#include <memory>

#include "plot_framework/lists/graph_list_flavour.h"

namespace kor {

GraphListFlavour KorplotFlavour(std::function<std::unique_ptr<FileGraphLoader>()> makeLoader);

// Index of the user X unit's factor and name in ParameterBlock::extras.
inline constexpr size_t kXUnitFactorExtra = 0;
inline constexpr size_t kXUnitNameExtra = 1;

}  // namespace kor
