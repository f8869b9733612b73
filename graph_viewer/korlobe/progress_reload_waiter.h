#pragma once
// KORLOBE waits for a reload in the progress display: the graph being
// computed, its share and the total, the emitters and the elapsed time.

#include <memory>

#include "plot_framework/plot_view/reload_wait.h"

namespace kor {

std::unique_ptr<ReloadWaiter> MakeProgressReloadWaiter();

}  // namespace kor
