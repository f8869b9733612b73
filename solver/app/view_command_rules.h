#pragma once
// The update rules of the solver view's commands: whether each is enabled
// and checked, from the states of the active document and of the process.

#include <optional>

namespace kor::app {

enum class ViewCommand {
  kEdit,
  kOutput,
  kFieldAndTopology,
  kStatistics,
  kSmatrix,
  kDirectionalPattern,
  kRun,
  kLoadFirstStep,
  kRunStep,
  kLoadStep,
  kSkipStep,
  kBackStep,
  kStop,
  kEditorChoice,
  kSignalViewerChoice,
  kFieldViewerChoice,
  kSmatrixViewerChoice,
  kPatternViewerChoice,
  kBackground,
  kOutputFormat,
  kTopology,
  kFieldOutput,
  kSynchronization,
  kExportPattern,
  kSound,
  kMelody,
  kAutoRun,
  kComputeOnGpu,
  kSetup,
  kSaveAs,
  kClose,
  kPrint,
  kPrintPreview,
};

struct DocumentStates {
  bool busy = false;         // busy flag or the solver's running flag
  bool calculating = false;  // the solver is inside its run
  bool fieldOutput = false;
  bool topologyOutput = false;
  bool sync = false;
  bool sound = false;
  bool fieldIntegrationActive = false;  // the step integrates fields
  bool autoRun = false;                 // the process's batch flag
  bool cardSwitchGiven = false;         // "/GPU" or "/CPU" on the command line
  bool gpuRequested = false;            // KOR_GPU holds a number above 0
};

struct CommandState {
  bool enabled = true;
  std::optional<bool> checked;  // none: the command has no check mark
};

CommandState UpdateRule(ViewCommand command, const DocumentStates& states);

}  // namespace kor::app
