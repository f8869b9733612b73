#pragma once
// The result-file writers connected to the solver services: the user's
// output formats, the batch and "D" mode flags and the status panes. The
// calculation object takes its writer inputs from here.

#include <functional>
#include <string>

#include "solver/core/eps_file.h"
#include "solver/core/field_file_writer.h"
#include "solver/core/signal_file_writer.h"

// Copies of the current output formats.
SignalFileFormats CurrentSignalFormats();
std::string CurrentFieldFormat();

// The field hand-off of a run: waits only with synchronisation on outside
// batch mode; keepWaiting re-reads synchronisation, field output and the
// running flag; in "D" mode every frame asks for the field viewer once.
FieldHandOff ServicesFieldHandOff(bool synchronisation, std::function<bool()> keepWaiting);

// Status panes 0 and 1 of the main frame.
ResultFileStatus ServicesStatus();
