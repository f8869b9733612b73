#pragma once
// The field hand-off of a run, from its settings and its host: wait for the
// viewer only with synchronisation on outside batch mode, and in "D" mode
// ask the host for the field viewer after every frame.

#include <functional>

#include "solver/core/host/calculation_host.h"
#include "solver/core/host/run_settings.h"
#include "solver/core/results/field_file_writer.h"

namespace kor::core {

// keepWaiting re-reads synchronisation, field output and the running flag.
// settings and host are borrowed and must outlive the hand-off.
FieldHandOff MakeFieldHandOff(const RunSettings& settings, CalculationHost& host,
                              bool synchronisation, std::function<bool()> keepWaiting);

}  // namespace kor::core
