#pragma once
// The field hand-off of a run, from its settings and its host: wait for the
// viewer only with synchronisation on outside batch mode, and in "D" mode
// ask the host for the field viewer after every frame.

#include <functional>

#include "solver/core/host/calculation_host.h"
#include "solver/core/host/run_settings.h"
#include "solver/core/results/field_file_writer.h"

namespace kor::core {

inline constexpr const char* kWaitingForFieldViewer =
    "Waiting for the field viewer to take the frame (Synchronization is on)";

// While a frame waits for the viewer, status pane 1 says so.
// keepWaiting re-reads synchronisation, field output and the running flag.
// settings and host are borrowed and must outlive the hand-off.
FieldHandOff MakeFieldHandOff(const RunSettings& settings, CalculationHost& host,
                              bool synchronisation, std::function<bool()> keepWaiting);

}  // namespace kor::core
