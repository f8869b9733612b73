/*
 * Maps a view command and the document states to its enabled state and check mark in one switch.
 * Commands without a case stay enabled with no check mark.
 */
#include "solver/app/view_command_rules.h"

namespace kor::app {

CommandState UpdateRule(ViewCommand command, const DocumentStates& s) {
  // Idle means neither busy nor calculating. Run, step, load and close commands need idle, while
  // Stop needs the opposite, so only one of the two sides is enabled at a time.
  const bool idle = !s.busy && !s.calculating;
  switch (command) {
    case ViewCommand::kFieldAndTopology:
      return {s.fieldOutput && s.topologyOutput, std::nullopt};
    case ViewCommand::kDirectionalPattern:
      return {s.fieldIntegrationActive, std::nullopt};
    case ViewCommand::kRun:
    case ViewCommand::kLoadFirstStep:
    case ViewCommand::kRunStep:
    case ViewCommand::kLoadStep:
    case ViewCommand::kSkipStep:
    case ViewCommand::kBackStep:
    case ViewCommand::kClose:
      return {idle, std::nullopt};
    case ViewCommand::kStop:
      return {!idle, std::nullopt};
    case ViewCommand::kTopology:
      return {true, s.topologyOutput};
    case ViewCommand::kFieldOutput:
      return {true, s.fieldOutput};
    case ViewCommand::kSynchronization:
      return {s.fieldOutput, s.sync};
    case ViewCommand::kSound:
      return {true, s.sound};
    case ViewCommand::kAutoRun:
      return {true, s.autoRun};
    case ViewCommand::kComputeOnGpu:
      // The GPU choice is locked while calculating or when the command line already decides it.
      // The check mark shows gpuRequested.
      return {!s.cardSwitchGiven && !s.calculating, s.gpuRequested};
    default:
      return {true, std::nullopt};
  }
}

}  // namespace kor::app
