#pragma once
// BoundaryWallHook: the update of the nodes of one ABSORBER or MAGNETIC
// block after each node pass (X-mode). Each node gets its new level from
// the boundary formula of its code instead of the node pass's value:
//
//   new = D * (S + a*y*u + b*Y*p) - p,   D = 2 / (w + |a*y| + b*Y)
//
// u = the node's newest level, p = its level before (kept by the hook),
// y = y1 of its medium, Y = its load (0 for MAGNETIC: a mirror; > 0: a
// matched load); S sums the neighbours outside the block in full and those
// along the wall by half, with neighbour weight w, medium fraction a and
// load factor b by cell:
//   half cell (codes 7, 11, 13, 14):        w 2, a 0.5,  b 1
//       S = full + (along1 + along2)/2
//   three-quarter cell (codes 3, 6, 9, 12): w 3, a 0.75, b 0.5
//       S = full1 + full2 + (along1 + along2)/2
//   quarter cell (codes 21 .. 24):          w 1, a 0.25, b 1.5
//       S = (along1 + along2)/2
// Codes 15 and 16 are held at 0; 17 .. 20 and codes outside 1 .. 24 keep
// the node pass's value; 1, 2, 4, 5, 8, 10 end the step with "Bad Absorber
// or Magnetic Type dddd" (the code in binary) at the first phase, after the
// nodes listed before the bad one were updated.
//
// A node whose medium is a magnetised plasma (y3 != 0) with a wall code
// takes the node pass's plasma recurrence with the neighbour sum replaced
// by (4/W)*T (T the sum above with W = w) and the load entering as
// K = (4*V/W)*Y, V = 0.5, 1, 1.5 by cell:
//   L = (4/W)*T + y1*s + y2*o2 + K*o2
//   new = 2/(|y1| + 4 + y2 + y3/2 + K) * (L + L2 - y4*L1 + y3*o2
//         - y5*(o1 + s)) - o3 - 2*o2 + y4*(o1 + s)
// with s, o2, o1 the newest and two older levels of the node, L1, L2 the
// sums L of the two previous phases and o3 the level before o1.
//
// Set-up sorts the block's nodes once into one list per code (with their
// medium terms and factors precomputed) and a plasma list, so a phase walks
// flat lists and never switches on a code per node. Nodes whose four
// neighbours do not all lie in the grid's arrays are left out (as the
// update skips them). Node order does not change results: every formula
// reads only the newest level and writes only the new one.
//
// Contract (UpdateBoundaries): reads the newest and older levels of the
// block's nodes and their neighbours, writes the new level of the block's
// own nodes only; history lives in the hook.
//
// Card path: the card runs the same lists (zeros, then the code groups,
// with the factors computed here) through the same formulas
// (gpu_kernel_source.cpp, held to this hook's bits by the card tests),
// starting from the history held here; at the end of the card run the
// card's history comes back into the groups, so a run continued on the
// processor goes on with the values this hook would hold. Magnetised
// plasma nodes and the bad codes have no card form: the block's refusal
// keeps such a step on the processor.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/core/blocks/absorber_block.h"
#include "solver/core/card/gpu_card_hook.h"
#include "solver/core/features/wall_code_groups.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/grid/node_medium.h"
#include "solver/core/loop/time_step_hook.h"

namespace kor::core {

class BoundaryWallHook final : public TimeStepHook<XModeTraits>, public GpuCardHook {
 public:
  // nodes in list order (codes and loads as built; no repeated index).
  // Requires: the medium's admittances are set; it must outlive nothing
  // (its values are copied).
  BoundaryWallHook(const std::vector<BoundaryNode>& nodes, const NodeMedium<XModeTraits>& medium);

  unsigned Methods() const override { return kHookUpdateBoundaries; }
  void AddStateRegions(const SNodeState& state, std::vector<NodeRegion>& regions) const override;

  // The update by rows; it splits unless a bad code ends the list (its
  // error then stops the hooks after it, as at the end of the whole update).
  RowSplit PrepareRowSplit(const SNodeState& state) override;
  bool BeginRows(HookMethod, const Context& ctx) override { return !ctx.error->IsError(); }
  void Rows(HookMethod, int, const Context& ctx, RowRange rows) override;
  void EndRows(HookMethod, const Context& ctx) override;

  // The zero list and the code groups, borrowing this hook's arrays (the
  // groups' history is written back at the end of the card run).
  std::string AddCardRecords(GpuStepRecords& records) const override;
  bool NeedsHostState(const XPhaseContext&) const override { return false; }

  // Nodes that take part in the update (for tests and the statistics).
  int64_t UpdatedNodeCount() const;

 private:
  using CellKind = WallCodeGroups::CellKind;
  struct PlasmaNode {
    int64_t node = 0;
    int64_t full1 = 0, full2 = 0, along1 = 0, along2 = 0;
    CellKind kind = WallCodeGroups::kHalf;
    double fourOverW = 0.0;  // 4/W
    double k = 0.0;          // K = (4*V/W)*Y
    double y1 = 0.0, y2 = 0.0, y3 = 0.0, y4 = 0.0, y5 = 0.0;
    double older = 0.0;  // o3: the level before o1, seen last phase
    double sum1 = 0.0;   // L of the previous phase
    double sum2 = 0.0;   // L of the phase before that
  };

  static void UpdatePlasmaNode(PlasmaNode& p, const SNodeState& st, int k);

  WallCodeGroups groups_;
  std::vector<PlasmaNode> plasma_;
  NodeRows plasmaRows_;
  std::string cardRefusal_;  // why the block has no card form, or ""
};

// The H-mode form: the same code groups over its two levels, with the
// node's medium term y0 in place of y1; no magnetised plasma. On the card
// the same lists run through the same kernels; a bad code keeps the step on
// the processor, which reports it.
class HModeBoundaryWallHook final : public TimeStepHook<HModeTraits>,
                                    public GpuCardHookOf<HModeTraits> {
 public:
  HModeBoundaryWallHook(const std::vector<BoundaryNode>& nodes,
                        const NodeMedium<HModeTraits>& medium);

  unsigned Methods() const override { return kHookUpdateBoundaries; }
  void AddStateRegions(const SNodeState& state, std::vector<NodeRegion>& regions) const override {
    groups_.AddRegions(state.nX, state.nY, regions);
  }

  RowSplit PrepareRowSplit(const SNodeState& state) override;
  bool BeginRows(HookMethod, const Context& ctx) override { return !ctx.error->IsError(); }
  void Rows(HookMethod, int, const Context& ctx, RowRange rows) override;
  void EndRows(HookMethod, const Context& ctx) override;

  std::string AddCardRecords(GpuStepRecords& records) const override;
  bool NeedsHostState(const TimePhaseContext<HModeTraits>&) const override { return false; }

 private:
  WallCodeGroups groups_;
  std::string cardRefusal_;  // why the block has no card form, or ""
};

}  // namespace kor::core
