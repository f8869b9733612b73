#pragma once
// Status-pane texts that a calculation decides: the model (pane 1) and the
// output flags of the loaded step (pane 2).

#include <string>

namespace kor::core {

inline constexpr const char* kModelText = "Model: Double";

// "Double Advanced"
std::string ModelName();

// "Output: Signal", then " + Topology" (with field output), " + Field" and
// " + Sinchronization" (with field output).
std::string OutputFlagsText(int topology, int field, int sync);

}  // namespace kor::core
