/*
 * Connects the result-file writers to the solver services by copying the current output formats
 * and building the field hand-off and the status callback from service calls. The returned lambdas
 * call the services each time they run, so they see the flags as they are at that moment.
 */
#include "solver/core/result_file_services.h"

#include "foundation/solver_services.h"

SignalFileFormats CurrentSignalFormats() {
  SignalFileFormats formats;
  formats.stepNumber = GetFormatnT();
  formats.time = GetFormatdT();
  formats.blockNumber = GetFormatnB();
  formats.incident = GetFormatdInp();
  formats.outgoing = GetFormatdOut();
  return formats;
}

std::string CurrentFieldFormat() { return GetFormatdOutField(); }

FieldHandOff ServicesFieldHandOff(bool synchronisation, std::function<bool()> keepWaiting) {
  FieldHandOff handOff;
  handOff.waitForViewer = synchronisation && !IsAutoRun();
  handOff.keepWaiting = std::move(keepWaiting);
  handOff.frameWritten = [] {
    if (IsViewerSyncMode()) StartSyncFieldsViewerOnce();
  };
  return handOff;
}

ResultFileStatus ServicesStatus() {
  // Pane 0 goes to pane 0, and any other number goes to pane 1.
  return [](int pane, const std::string& text) {
    if (pane == 0) {
      SetStatusPane0(text);
    } else {
      SetStatusPane1(text);
    }
  };
}
