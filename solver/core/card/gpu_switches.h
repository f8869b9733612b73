#pragma once
// The card choice's texts and defaults: the record itself is GpuSettings
// (host/gpu_settings.h), which the start-up fills.

#include <cstdint>
#include <optional>

namespace kor::core {

// The X-mode's grid threshold (the mode card's minNodes, gpu_mode_card.h).
inline constexpr int64_t kDefaultGpuMinNodes = 60000;

// KOR_GPU_MIN_NODES's text read as a 64-bit integer; none when the text is
// null (unset): the mode's own threshold holds.
std::optional<int64_t> GpuMinNodesFromText(const char* text);

}  // namespace kor::core
