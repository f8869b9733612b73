/*
 * Checks UpdateRule, which turns a ViewCommand and a DocumentStates value into a CommandState
 * holding an enabled flag and an optional check mark. Each test builds the states by hand or
 * through the Idle, Busy and Calculating helpers, then compares both fields for tables of
 * commands. A command that shows no check mark leaves checked empty, while a toggle command always
 * holds a value, even when it is false. Commands without a specific rule are enabled in every
 * state, including during a calculation.
 */
#include "solver/app/view_command_rules.h"

#include <gtest/gtest.h>

namespace {

using kor::app::CommandState;
using kor::app::DocumentStates;
using kor::app::UpdateRule;
using kor::app::ViewCommand;

// A default-built DocumentStates has every flag false, so this is the idle document that the other
// tests start from.
DocumentStates Idle() {
  return {};
}
DocumentStates Busy() {
  DocumentStates s;
  s.busy = true;
  return s;
}
// Sets both flags, as a running document has them; the in-run case below covers calculating
// without busy.
DocumentStates Calculating() {
  DocumentStates s;
  s.busy = true;
  s.calculating = true;
  return s;
}

// The run and step commands and Close need an idle document; Stop is their opposite.
TEST(ViewCommandRules, RunStepAndStopFollowTheDocumentState) {
  const ViewCommand idleOnly[] = {ViewCommand::kRun,      ViewCommand::kLoadFirstStep,
                                  ViewCommand::kRunStep,  ViewCommand::kLoadStep,
                                  ViewCommand::kSkipStep, ViewCommand::kBackStep,
                                  ViewCommand::kClose};
  for (ViewCommand command : idleOnly) {
    SCOPED_TRACE(static_cast<int>(command));
    EXPECT_TRUE(UpdateRule(command, Idle()).enabled);
    EXPECT_FALSE(UpdateRule(command, Busy()).enabled);
    EXPECT_FALSE(UpdateRule(command, Calculating()).enabled);
    // The run and step commands are plain menu items, so even in the idle state they carry no
    // check mark.
    EXPECT_FALSE(UpdateRule(command, Idle()).checked.has_value());
  }
  DocumentStates inRunOnly;  // the solver's in-run flag alone still counts
  inRunOnly.calculating = true;
  // Either flag alone blocks Run and enables Stop, so the two rules look at busy or calculating.
  EXPECT_FALSE(UpdateRule(ViewCommand::kRun, inRunOnly).enabled);
  EXPECT_FALSE(UpdateRule(ViewCommand::kStop, Idle()).enabled);
  EXPECT_TRUE(UpdateRule(ViewCommand::kStop, Busy()).enabled);
  EXPECT_TRUE(UpdateRule(ViewCommand::kStop, inRunOnly).enabled);
}

TEST(ViewCommandRules, FieldAndTopologyNeedsBothOutputs) {
  struct Case {
    bool field, topology, enabled;
  };
  // The combined command is enabled only when both flags are set, while the two single commands
  // each show their own flag as a check mark.
  for (const Case& c : {Case{false, false, false}, Case{true, false, false},
                        Case{false, true, false}, Case{true, true, true}}) {
    DocumentStates s;
    s.fieldOutput = c.field;
    s.topologyOutput = c.topology;
    EXPECT_EQ(UpdateRule(ViewCommand::kFieldAndTopology, s).enabled, c.enabled);
    EXPECT_EQ(UpdateRule(ViewCommand::kFieldOutput, s).checked, std::optional<bool>(c.field));
    EXPECT_EQ(UpdateRule(ViewCommand::kTopology, s).checked, std::optional<bool>(c.topology));
  }
}

TEST(ViewCommandRules, SynchronisationOnlyWithFieldOutput) {
  DocumentStates s;
  s.sync = true;
  // The check mark follows sync even while the command is greyed, so a greyed item can still show
  // as ticked.
  EXPECT_FALSE(UpdateRule(ViewCommand::kSynchronization, s).enabled);
  EXPECT_EQ(UpdateRule(ViewCommand::kSynchronization, s).checked, std::optional<bool>(true));
  s.fieldOutput = true;
  EXPECT_TRUE(UpdateRule(ViewCommand::kSynchronization, s).enabled);
}

TEST(ViewCommandRules, PatternViewerNeedsFieldIntegration) {
  DocumentStates s;
  EXPECT_FALSE(UpdateRule(ViewCommand::kDirectionalPattern, s).enabled);
  s.fieldIntegrationActive = true;
  EXPECT_TRUE(UpdateRule(ViewCommand::kDirectionalPattern, s).enabled);
  // The export is always there.
  EXPECT_TRUE(UpdateRule(ViewCommand::kExportPattern, DocumentStates{}).enabled);
}

TEST(ViewCommandRules, CardSwitchGreyedBySwitchOrCalculation) {
  struct Case {
    bool switchGiven, calculating, requested, enabled;
  };
  // The rows show that the switch is greyed when it is given or while calculating, whatever was
  // requested, and the check mark always mirrors gpuRequested.
  for (const Case& c : {Case{false, false, false, true}, Case{true, false, true, false},
                        Case{false, true, true, false}, Case{false, false, true, true}}) {
    DocumentStates s;
    s.cardSwitchGiven = c.switchGiven;
    s.calculating = c.calculating;
    s.gpuRequested = c.requested;
    const CommandState state = UpdateRule(ViewCommand::kComputeOnGpu, s);
    EXPECT_EQ(state.enabled, c.enabled);
    EXPECT_EQ(state.checked, std::optional<bool>(c.requested));
  }
}

TEST(ViewCommandRules, SoundAndAutoRunCheckMarks) {
  DocumentStates s;
  // Unset toggles give a check mark that holds false, not an empty optional.
  EXPECT_EQ(UpdateRule(ViewCommand::kSound, s).checked, std::optional<bool>(false));
  EXPECT_EQ(UpdateRule(ViewCommand::kAutoRun, s).checked, std::optional<bool>(false));
  s.sound = true;
  s.autoRun = true;
  EXPECT_EQ(UpdateRule(ViewCommand::kSound, s).checked, std::optional<bool>(true));
  EXPECT_EQ(UpdateRule(ViewCommand::kAutoRun, s).checked, std::optional<bool>(true));
}

// The commands without a rule stay enabled even while the document calculates.
TEST(ViewCommandRules, OtherCommandsAlwaysEnabled) {
  const ViewCommand always[] = {ViewCommand::kEdit,
                                ViewCommand::kOutput,
                                ViewCommand::kStatistics,
                                ViewCommand::kSmatrix,
                                ViewCommand::kEditorChoice,
                                ViewCommand::kSignalViewerChoice,
                                ViewCommand::kFieldViewerChoice,
                                ViewCommand::kSmatrixViewerChoice,
                                ViewCommand::kPatternViewerChoice,
                                ViewCommand::kBackground,
                                ViewCommand::kOutputFormat,
                                ViewCommand::kMelody,
                                ViewCommand::kSetup,
                                ViewCommand::kSaveAs,
                                ViewCommand::kPrint,
                                ViewCommand::kPrintPreview};
  for (ViewCommand command : always) {
    SCOPED_TRACE(static_cast<int>(command));
    // Calculating is the strictest state in these tests, so passing here stands for every state.
    EXPECT_TRUE(UpdateRule(command, Calculating()).enabled);
    EXPECT_FALSE(UpdateRule(command, Calculating()).checked.has_value());
  }
}

}  // namespace
