#pragma once
// TimeStepHook<Mode>: how ports, absorbers and walls, field files and
// frequency-domain accumulators take part in a time step.
//
// One time step (phase k of a loop turn, writing level slot k) is this
// fixed list; the loop calls each hook method in the order of the hook
// list given at set-up, on the calculation thread, with the pool idle
// (the parts of hooks that split their work by rows excepted, see below):
//
//   1. Excite                 ports: start the signal-file line, drive the
//                             port nodes for the new level, measure the
//                             outgoing wave                    (counter C1)
//   2. SaveBeforeNodePass     ports: keep the port nodes       (C1)
//   3. node pass              the interior nodes, band-parallel (C2)
//                             (but those hooks hold from it)
//   4. RestoreAfterNodePass   ports: put the port nodes back   (C3)
//   5. UpdateBoundaries       absorbers, METAL, MAGNETIC walls (C3)
//   6. RestoreAfterBoundaries MAGNETIC ports: put their nodes back (C3)
//   7. WriteOutput            field-file frames                (C5)
//   8. Accumulate             frequency-domain sums            (C6, or D1
//                             when it returns true: window end)
//   then nT += 1 and t += dT.
//
// Contracts common to every method: ctx.phase is k; level slot
// Mode::WrittenLevel(k) is the level being made, Mode::NewestLevel(k) the
// previous one. Methods before the node pass see the written slot still
// holding its old content (three levels back in the X-mode); methods after
// it see the new level. A method may write only the nodes of its own
// feature (and, for ports, the node behind the port), never resize or
// reallocate the state, and reports failure only through ctx.error. Once
// ctx.error is set, no further hook method is called in this step of time
// and the node pass is skipped; the loop then ends at the turn's end.
//
// A hook declares the methods it takes part in (Methods()); the loop builds
// one call list per method from that at set-up, so a hook costs nothing in
// the methods it leaves out.
//
// Several node passes may run as one block (phase_blocks.h). The nodes a
// hook's methods 1, 2 and 4 to 6 read or write (AddStateRegions) are then
// stepped with the hooks phase after phase, the others ahead of them;
// WriteOutput and Accumulate read only the written level (slot
// Mode::WrittenLevel(k)), which holds level k everywhere when they run.
//
// Row parts: a state-writing method may be written as parts (BeginRows on
// the calling thread, false: nothing to do this time; then RowStages
// stages of Rows, each given a range of rows; then EndRows on the calling
// thread). A hook that writes its methods so writes nothing else: the
// base runs the parts over every row as the whole method (RunWhole), and
// the loop may let the pool's bands share the stages (PrepareRowSplit):
// every band calls Rows with its rows (each grid row in exactly one band; a
// barrier between stages). Rows of one stage run at the same time for
// different rows: a node's work writes that node, the nodes the hook
// clears beside it and the hook's data of that node, and reads nothing
// another row's Rows call of that stage writes. The loop runs hooks whose
// regions overlap in separate stages, so each node sees the hooks in list
// order. The row parts may also run in the node pass's own job, each band
// chunk by chunk around stepping its rows: those of methods 1 and 2 right
// before it, when RowSplit::beforePass allows (they write nothing another
// band's pass reads), and those of methods 4 to 6 right after it (they read
// the newest level and write only the new level, the written accumulator
// and slots whose bits they change, none of which another band's node pass
// reads).

#include <cstdint>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "solver/core/grid/node_medium.h"
#include "solver/core/grid/node_state.h"
#include "solver/core/grid/row_bands.h"
#include "solver/core/grid/step_parameters.h"
#include "solver/core/loop/node_rows.h"

namespace kor::core {

template <class Mode>
struct TimePhaseContext {
  int phase = 0;        // k: level slot written in this step of time
  int nT = 0;           // time steps done before this one
  double t = 0.0;       // model time before the advance, seconds
  double omegaT = 0.0;  // t * FREQ * 2 * pi, computed once per step of time
  const SNodeState* state = nullptr;
  const NodeMedium<Mode>* medium = nullptr;
  const StepParameters* params = nullptr;
  CKorLibError* error = nullptr;
};

enum HookMethod : unsigned {
  kHookExcite = 1u << 0,
  kHookSaveBeforeNodePass = 1u << 1,
  kHookRestoreAfterNodePass = 1u << 2,
  kHookUpdateBoundaries = 1u << 3,
  kHookRestoreAfterBoundaries = 1u << 4,
  kHookWriteOutput = 1u << 5,
  kHookAccumulate = 1u << 6,
};

// What a hook lets the pool's bands share on a grid.
struct RowSplit {
  unsigned methods = 0;  // HookMethod bits of the methods split by rows
  // The row parts of Excite and SaveBeforeNodePass may run in the node
  // pass's job, each band's before its own rows: they write nothing another
  // band's pass reads (the nodes they clear lie on the grid's edge).
  bool beforePass = false;
};

template <class Mode>
class TimeStepHook {
 public:
  using Context = TimePhaseContext<Mode>;
  virtual ~TimeStepHook() = default;

  // The HookMethod bits of the methods this hook implements.
  virtual unsigned Methods() const = 0;
  // Adds regions holding the nodes that Excite, SaveBeforeNodePass,
  // RestoreAfterNodePass, UpdateBoundaries and RestoreAfterBoundaries read
  // or write, at any phase. The default, the whole grid, keeps the node
  // passes one at a time while this hook takes part.
  virtual void AddStateRegions(const SNodeState& /*state*/,
                               std::vector<NodeRegion>& regions) const {
    regions.push_back(NodeRegion{kAllIndices, kAllIndices});
  }

  // The state-writing methods; each defaults to its row parts run whole.
  // Before the node pass. Reads the newest level; writes the new level of
  // its own nodes (they are then protected by Save/Restore).
  virtual void Excite(const Context& ctx) { RunWhole(kHookExcite, ctx); }
  // Copies its nodes' state (all slots) so the node pass cannot change them.
  virtual void SaveBeforeNodePass(const Context& ctx) { RunWhole(kHookSaveBeforeNodePass, ctx); }
  // After the node pass: writes back what SaveBeforeNodePass copied.
  virtual void RestoreAfterNodePass(const Context& ctx) {
    RunWhole(kHookRestoreAfterNodePass, ctx);
  }
  // After the node pass: boundary nodes get their new level from their own
  // formula; reads the new level of neighbours and the newest level.
  virtual void UpdateBoundaries(const Context& ctx) { RunWhole(kHookUpdateBoundaries, ctx); }
  // After the boundaries: restores nodes the boundaries must not change.
  virtual void RestoreAfterBoundaries(const Context& ctx) {
    RunWhole(kHookRestoreAfterBoundaries, ctx);
  }
  // Reads the finished new level; writes nothing into the state.
  virtual void WriteOutput(const Context&) {}
  // Reads the finished new level; writes nothing into the state. Returns
  // true when this call closed its window and wrote its files (timed apart).
  virtual bool Accumulate(const Context&) { return false; }

  // Nodes whose node-pass result RestoreAfterNodePass puts back at once
  // (every slot the pass writes, nothing else running in between): the pass
  // may as well leave them alone. With hold, the loop leaves the nodes
  // added here out of its pass for the run, and the hook skips that restore
  // and keeps of its save only what its later methods need; without, it
  // works as described above. Called at the start of every run.
  virtual void HoldFromPass(bool /*hold*/, std::vector<int64_t>& /*nodes*/) {}

  // The row parts of a state-writing method (see above).
  virtual bool BeginRows(HookMethod /*method*/, const Context&) { return true; }
  virtual int RowStages(HookMethod /*method*/) const { return 1; }
  virtual void Rows(HookMethod /*method*/, int /*stage*/, const Context&, RowRange /*rows*/) {}
  virtual void EndRows(HookMethod /*method*/, const Context&) {}
  // The methods whose row parts the bands may share on a grid of this
  // shape; called at the start of every run that splits.
  virtual RowSplit PrepareRowSplit(const SNodeState& /*state*/) { return {}; }

 protected:
  // The row parts of method over every row, in list order (kEveryRow).
  void RunWhole(HookMethod method, const Context& ctx) {
    if (!BeginRows(method, ctx)) return;
    for (int stage = 0; stage < RowStages(method); ++stage) Rows(method, stage, ctx, kEveryRow);
    EndRows(method, ctx);
  }
};

}  // namespace kor::core
