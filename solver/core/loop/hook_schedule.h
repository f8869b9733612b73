#pragma once
// HookSchedule<Mode>: where and in what order the hooks of a step of time
// run. It keeps one call list per hook method (time_step_hook.h), and at
// the start of each run groups the state-writing methods' hooks for the
// pool's bands: runs of hooks split by rows (together while their regions
// do not overlap, so every node sees the hooks in list order) and single
// hooks run whole. It also gathers the nodes the hooks hold from the pass,
// and decides by trial where the hooks of a phase block's zones run.
//
// The state-writing methods fall on two sides of the node pass: side 0
// (Excite, SaveBeforeNodePass) before it, side 1 (RestoreAfterNodePass,
// UpdateBoundaries, RestoreAfterBoundaries) after it. A side runs in one of
// three ways: whole on the calling thread, on the pool list by list, or as
// parts that the node pass's own bands take on with their rows (PassHooks).

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "solver/core/grid/node_state.h"
#include "solver/core/grid/row_bands.h"
#include "solver/core/loop/faster_way_trial.h"
#include "solver/core/loop/hook_parts.h"
#include "solver/core/loop/node_pass_runner.h"
#include "solver/core/loop/time_step_hook.h"

namespace kor::core {

template <class Mode>
class HookSchedule {
 public:
  using Hook = TimeStepHook<Mode>;
  using Context = TimePhaseContext<Mode>;

  // The runner's pool runs the split hooks; the error stops the lists.
  HookSchedule(NodePassRunner<Mode>& runner, const CKorLibError& error)
      : runner_(runner), error_(error) {}

  // The hooks in calling order (borrowed); each method's hooks run whole
  // until a run groups them.
  void SetHooks(const std::vector<Hook*>& hooks);

  // The start of a run, in this order. The nodes the hooks hold from the
  // pass (none unless hold); the regions the state-writing methods work on;
  // the groups (split: the bands may share the hooks' rows); where the
  // zones' hooks run (onPool: with the zones' pass, else by trial when
  // split).
  std::vector<int64_t> HoldFromPass(bool hold);
  std::vector<NodeRegion> StateRegions(const SNodeState& view) const;
  void Group(const SNodeState& view, bool split);
  void PlaceZoneHooks(bool onPool, bool split);

  // Whether the zones' hooks of this turn go to the pool, and the time the
  // turn took that way.
  bool ZoneHooksOnPool() const { return zoneHooksByTrial_ ? zoneTrial_.Next() : zoneHooksOnPool_; }
  bool ZoneHooksByTrial() const { return zoneHooksByTrial_; }
  void RecordZoneTurn(int64_t ticks) {
    if (zoneHooksByTrial_) zoneTrial_.Record(ticks);
  }

  // Side 0, and the parts of side 1 that go with the pass. With onPool:
  // as parts of the pass when they can be, else on the pool; else whole.
  // PrepareAfterPass is true when side 1 went that way (its parts given
  // to the pass, or run already): AfterPass then only finishes them.
  void BeforePass(const Context& ctx, bool onPool, PassHooks<Mode>& hooks);
  bool PrepareAfterPass(const Context& ctx, bool onPool, PassHooks<Mode>& hooks);
  // The ends of side 0's parts, once the pass ran.
  void EndBeforePass(const Context& ctx, const PassHooks<Mode>& hooks);
  // Side 1 after the pass: whole or on the pool, or, when prepared, the
  // rows of its parts the pass did not take on and their ends.
  void AfterPass(const Context& ctx, bool onPool, bool prepared, const PassHooks<Mode>& hooks);
  // The hooks of WriteOutput, whole, in order, until an error.
  void WriteOutput(const Context& ctx) { CallWhole(kHookWriteOutput, ctx); }
  const std::vector<Hook*>& Accumulators() const { return calls_[Index(kHookAccumulate)]; }

 private:
  using HookCall = void (Hook::*)(const Context&);
  static constexpr int kMethods = 7;
  static constexpr int kStateMethods = 5;
  struct HookGroup {
    std::vector<Hook*> hooks;
    bool split = false;
    int stages = 0;
    bool beforePass = true;  // every hook's RowSplit::beforePass
  };
  using SplitGroup = std::pair<const HookGroup*, HookMethod>;
  // Split groups begun (BeginRows done) and their pool runs, each its parts.
  struct SplitState {
    std::vector<std::pair<Hook*, HookMethod>> begun;
    std::vector<HookRun<Mode>> runs;
  };

  static int Index(HookMethod method);
  static HookCall CallOf(HookMethod method);
  static std::span<const HookMethod> SideMethods(int side);
  const std::vector<HookGroup>& GroupsOf(HookMethod method) const { return groups_[Index(method)]; }
  // The hooks of the state-writing methods, each once, in list order.
  std::vector<Hook*> StateHooks() const;
  void CallWhole(HookMethod method, const Context& ctx);
  // Side's lists on the pool: in one pool run per stage when each list is
  // one split group, else list by list.
  void RunSideOnPool(int side, const Context& ctx);
  void RunList(HookMethod method, const Context& ctx);
  // BeginRows of each hook in order until an error; the stages of each
  // group in order (a barrier before every stage after the first); then
  // EndRows in order while no error is set, as the whole methods one after
  // the other would end. BeginSplit returns the pool runs it made.
  void RunSplit(std::span<const SplitGroup> groups, const Context& ctx, SplitState& state);
  size_t BeginSplit(std::span<const SplitGroup> groups, const Context& ctx, SplitState& state);
  void EndSplit(const Context& ctx, SplitState& state);
  // Side's hooks as parts the node pass takes on; false: not possible.
  bool BeginWithPass(int side, const Context& ctx, PassHooks<Mode>& hooks);

  NodePassRunner<Mode>& runner_;
  const CKorLibError& error_;
  std::vector<Hook*> calls_[kMethods];            // by Index(method)
  std::vector<HookGroup> groups_[kStateMethods];  // by Index(method)
  SplitState split_[2];  // side 0's (and any list run on the pool), side 1's
  bool zoneHooksOnPool_ = false;
  bool zoneHooksByTrial_ = false;  // the faster place of the two, found by trial
  FasterWayTrial zoneTrial_;
};

}  // namespace kor::core
