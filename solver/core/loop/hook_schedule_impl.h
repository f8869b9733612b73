#pragma once
// Template bodies of HookSchedule; instantiated in mode_instantiations.cpp.

#include <algorithm>
#include <array>
#include <bit>

#include "solver/core/loop/hook_schedule.h"
#include "solver/core/loop/node_pass_runner_impl.h"

namespace kor::core {

template <class Mode>
int HookSchedule<Mode>::Index(HookMethod method) {
  return std::countr_zero(static_cast<unsigned>(method));
}

template <class Mode>
typename HookSchedule<Mode>::HookCall HookSchedule<Mode>::CallOf(HookMethod method) {
  switch (method) {
    case kHookExcite:
      return &Hook::Excite;
    case kHookSaveBeforeNodePass:
      return &Hook::SaveBeforeNodePass;
    case kHookRestoreAfterNodePass:
      return &Hook::RestoreAfterNodePass;
    case kHookUpdateBoundaries:
      return &Hook::UpdateBoundaries;
    case kHookRestoreAfterBoundaries:
      return &Hook::RestoreAfterBoundaries;
    default:
      return &Hook::WriteOutput;
  }
}

template <class Mode>
std::span<const HookMethod> HookSchedule<Mode>::SideMethods(int side) {
  static constexpr HookMethod kBefore[] = {kHookExcite, kHookSaveBeforeNodePass};
  static constexpr HookMethod kAfter[] = {kHookRestoreAfterNodePass, kHookUpdateBoundaries,
                                          kHookRestoreAfterBoundaries};
  if (side == 0) return kBefore;
  return kAfter;
}

template <class Mode>
void HookSchedule<Mode>::SetHooks(const std::vector<Hook*>& hooks) {
  for (auto& list : calls_) list.clear();
  for (Hook* h : hooks) {
    const unsigned methods = h->Methods();
    for (int i = 0; i < kMethods; ++i)
      if (methods & (1u << i)) calls_[i].push_back(h);
  }
  Group(SNodeState{}, false);
}

template <class Mode>
std::vector<typename HookSchedule<Mode>::Hook*> HookSchedule<Mode>::StateHooks() const {
  std::vector<Hook*> hooks;
  for (int i = 0; i < kStateMethods; ++i)
    for (Hook* h : calls_[i])
      if (std::find(hooks.begin(), hooks.end(), h) == hooks.end()) hooks.push_back(h);
  return hooks;
}

template <class Mode>
std::vector<int64_t> HookSchedule<Mode>::HoldFromPass(bool hold) {
  std::vector<int64_t> held;
  for (Hook* h : StateHooks()) h->HoldFromPass(hold, held);
  return held;
}

template <class Mode>
std::vector<NodeRegion> HookSchedule<Mode>::StateRegions(const SNodeState& view) const {
  std::vector<NodeRegion> regions;
  for (const Hook* h : StateHooks()) h->AddStateRegions(view, regions);
  return regions;
}

template <class Mode>
void HookSchedule<Mode>::Group(const SNodeState& view, bool split) {
  std::vector<const Hook*> seen;
  std::vector<RowSplit> bits;
  std::vector<std::vector<NodeRegion>> regions;
  auto indexOf = [&](Hook* h) {
    const size_t i = std::find(seen.begin(), seen.end(), h) - seen.begin();
    if (i == seen.size()) {
      seen.push_back(h);
      bits.push_back(split ? h->PrepareRowSplit(view) : RowSplit{});
      regions.emplace_back();
      if (bits.back().methods != 0) h->AddStateRegions(view, regions.back());
    }
    return i;
  };
  auto meet = [](IndexRange a, IndexRange b) {
    return std::max(a.begin, b.begin) < std::min(a.end, b.end);
  };
  auto overlap = [&](size_t a, size_t b) {
    for (const NodeRegion& ra : regions[a])
      for (const NodeRegion& rb : regions[b])
        if (meet(ra.rows, rb.rows) && meet(ra.columns, rb.columns)) return true;
    return false;
  };
  for (int m = 0; m < kStateMethods; ++m) {
    const HookMethod method = static_cast<HookMethod>(1u << m);
    std::vector<HookGroup>& groups = groups_[m];
    groups.clear();
    std::vector<size_t> members;  // of the last group, when split
    for (Hook* h : calls_[m]) {
      const size_t i = indexOf(h);
      const bool rows = (bits[i].methods & method) != 0;
      bool joins = rows && !groups.empty() && groups.back().split;
      for (size_t member : members)
        if (joins && overlap(member, i)) joins = false;
      if (!joins) {
        groups.push_back(HookGroup{{}, rows, 0, true});
        members.clear();
      }
      groups.back().hooks.push_back(h);
      if (rows) {
        members.push_back(i);
        groups.back().stages = std::max(groups.back().stages, h->RowStages(method));
        groups.back().beforePass = groups.back().beforePass && bits[i].beforePass;
      }
    }
  }
}

template <class Mode>
void HookSchedule<Mode>::PlaceZoneHooks(bool onPool, bool split) {
  zoneHooksOnPool_ = onPool;
  zoneHooksByTrial_ = !onPool && split;
  zoneTrial_.Restart();
}

template <class Mode>
void HookSchedule<Mode>::BeforePass(const Context& ctx, bool onPool, PassHooks<Mode>& hooks) {
  if (onPool && BeginWithPass(0, ctx, hooks)) return;
  if (onPool) {
    RunSideOnPool(0, ctx);
    return;
  }
  for (HookMethod method : SideMethods(0)) CallWhole(method, ctx);
}

template <class Mode>
bool HookSchedule<Mode>::PrepareAfterPass(const Context& ctx, bool onPool, PassHooks<Mode>& hooks) {
  return onPool && BeginWithPass(1, ctx, hooks);
}

template <class Mode>
void HookSchedule<Mode>::EndBeforePass(const Context& ctx, const PassHooks<Mode>& hooks) {
  if (hooks.before) EndSplit(ctx, split_[0]);
}

template <class Mode>
void HookSchedule<Mode>::AfterPass(const Context& ctx, bool onPool, bool prepared,
                                   const PassHooks<Mode>& hooks) {
  if (prepared) {
    if (hooks.after && !hooks.ran && !error_.IsError()) runner_.RunHookRows(*hooks.after, ctx);
    if (hooks.after && !error_.IsError()) EndSplit(ctx, split_[1]);
    return;
  }
  if (onPool) {
    RunSideOnPool(1, ctx);
    return;
  }
  for (HookMethod method : SideMethods(1)) CallWhole(method, ctx);
}

template <class Mode>
void HookSchedule<Mode>::CallWhole(HookMethod method, const Context& ctx) {
  const HookCall call = CallOf(method);
  for (Hook* h : calls_[Index(method)]) {
    if (error_.IsError()) return;
    (h->*call)(ctx);
  }
}

template <class Mode>
void HookSchedule<Mode>::RunSideOnPool(int side, const Context& ctx) {
  const std::span<const HookMethod> methods = SideMethods(side);
  bool oneGroupEach = true;
  for (HookMethod method : methods) {
    const std::vector<HookGroup>& groups = GroupsOf(method);
    if (groups.size() > 1 || (groups.size() == 1 && !groups.front().split)) oneGroupEach = false;
  }
  if (!oneGroupEach) {
    for (HookMethod method : methods) RunList(method, ctx);
    return;
  }
  // Each list's hooks are one group: their regions do not overlap, so a
  // band can go on to the next list's rows without waiting for the others.
  std::array<SplitGroup, kStateMethods> groups;
  size_t count = 0;
  for (HookMethod method : methods)
    if (!GroupsOf(method).empty()) groups[count++] = {&GroupsOf(method).front(), method};
  if (count > 0) RunSplit(std::span<const SplitGroup>(groups.data(), count), ctx, split_[0]);
}

template <class Mode>
void HookSchedule<Mode>::RunList(HookMethod method, const Context& ctx) {
  const HookCall call = CallOf(method);
  for (const HookGroup& g : GroupsOf(method)) {
    if (!g.split) {
      for (Hook* h : g.hooks) {
        if (error_.IsError()) return;
        (h->*call)(ctx);
      }
      continue;
    }
    const SplitGroup one{&g, method};
    RunSplit(std::span<const SplitGroup>(&one, 1), ctx, split_[0]);
    if (error_.IsError()) return;
  }
}

template <class Mode>
void HookSchedule<Mode>::RunSplit(std::span<const SplitGroup> groups, const Context& ctx,
                                  SplitState& state) {
  const size_t runs = BeginSplit(groups, ctx, state);
  for (size_t r = 0; r < runs; ++r) runner_.RunHookRows(state.runs[r], ctx);
  EndSplit(ctx, state);
}

template <class Mode>
size_t HookSchedule<Mode>::BeginSplit(std::span<const SplitGroup> groups, const Context& ctx,
                                      SplitState& state) {
  state.begun.clear();
  for (auto& run : state.runs) run.clear();
  size_t runs = 1;
  if (state.runs.empty()) state.runs.emplace_back();
  for (const auto& [g, method] : groups) {
    const size_t first = state.begun.size();
    for (Hook* h : g->hooks) {
      if (error_.IsError()) break;
      if (h->BeginRows(method, ctx)) state.begun.push_back({h, method});
    }
    for (int stage = 0; stage < g->stages && first < state.begun.size(); ++stage) {
      if (stage > 0 && ++runs > state.runs.size()) state.runs.emplace_back();
      for (size_t i = first; i < state.begun.size(); ++i)
        if (stage < state.begun[i].first->RowStages(method))
          state.runs[runs - 1].push_back(HookPart<Mode>{state.begun[i].first, method, stage});
    }
    if (error_.IsError()) break;
  }
  return state.begun.empty() ? 0 : runs;
}

// An error set before the ends (by a BeginRows call after these hooks', or
// by the node pass that followed them) stops none of them: the whole
// methods had ended before it.
template <class Mode>
void HookSchedule<Mode>::EndSplit(const Context& ctx, SplitState& state) {
  const bool errorBefore = error_.IsError();
  for (size_t i = 0; i < state.begun.size(); ++i) {
    if (i > 0 && !errorBefore && error_.IsError()) break;
    state.begun[i].first->EndRows(state.begun[i].second, ctx);
  }
}

// A side's hooks as one pool run that each band of the node pass takes on
// with its rows of the pass: each list one split group of one stage, every
// hook allowed there (before the pass: RowSplit::beforePass); before the
// pass, whole hooks ahead of the split group of Excite (the signal-file
// line) run first on this thread. After the pass the hooks read the newest
// level and write the new level, the written accumulator and their own
// nodes' changed slots, none of which another band's pass reads. Begins
// them and gives them to the pass, or (an error in a BeginRows, several
// stages) runs what began and ends it.
template <class Mode>
bool HookSchedule<Mode>::BeginWithPass(int side, const Context& ctx, PassHooks<Mode>& hooks) {
  if (runner_.BandCount() == 0 || error_.IsError()) return false;
  std::array<SplitGroup, kStateMethods> groups;
  size_t count = 0;
  const HookGroup* ahead = nullptr;
  for (HookMethod method : SideMethods(side)) {
    const std::vector<HookGroup>& list = GroupsOf(method);
    if (list.empty()) continue;
    const HookGroup& g = list.back();
    const size_t wholeGroups = list.size() - 1;
    if (wholeGroups > 1 ||
        (wholeGroups == 1 && (side != 0 || method != kHookExcite || list.front().split)))
      return false;
    if (!g.split || (side == 1 && g.stages != 1) || (side == 0 && !g.beforePass)) return false;
    if (wholeGroups == 1) ahead = &list.front();
    groups[count++] = {&g, method};
  }
  if (count == 0) return false;
  if (ahead)
    for (Hook* h : ahead->hooks) {
      if (error_.IsError()) return true;
      h->Excite(ctx);
    }
  SplitState& state = split_[side];
  const size_t runs = BeginSplit(std::span<const SplitGroup>(groups.data(), count), ctx, state);
  // The stages before the last run on the pool on their own (a barrier
  // after each); the last goes with the pass.
  size_t done = 0;
  for (; done + 1 < runs && !error_.IsError(); ++done) runner_.RunHookRows(state.runs[done], ctx);
  if (done + 1 == runs && !error_.IsError()) {
    (side == 0 ? hooks.before : hooks.after) = &state.runs[done];
    hooks.ctx = ctx;
    return true;
  }
  for (; done < runs; ++done) runner_.RunHookRows(state.runs[done], ctx);
  EndSplit(ctx, state);
  return true;
}

}  // namespace kor::core
