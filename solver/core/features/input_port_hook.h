#pragma once
// InputPortHook: one input port in the time loop (X-mode). In every phase k
// it drives the port nodes for the new level from the incident wave e(t)
// times the weights, lets the returning wave pass out through the port's
// admittance, measures the outgoing wave and appends the port's columns to
// the signal file; the node pass then cannot change the port nodes.
//
// Per port node p with weight w (u = newest level, v = level before,
// a = e*w stored for the level before, F = newest level in front of p,
// S1, S2 = newest level of the neighbours along the port, Y admittance,
// W medium term):
//   interior: new = 2/(|W|/2 + Y + 2) * (Y*(v + e*w - a) + (W/2)*u
//                   + F + S1/2 + S2/2) - v
//   MAGNETIC ends (the inner neighbour S mirrored):
//             new = 2/(|W|/4 + Y/2 + 1) * ((Y/2)*(v + e*w - a) + (W/4)*u
//                   + F/2 + S/2) - v
// Conducting ends are not written (they stay 0). Before each node the node
// behind it is cleared (all four levels) unless the port lies on its grid
// edge. The outgoing wave is b = sum((new - e*w)*w) / sum(w^2).
//
// Methods (in the loop's fixed order), each by rows:
//   Excite: passes on an error left by the previous update; else computes
//     e once, updates the nodes, writes the columns. Reads the newest and
//     previous levels; writes the new level of its own nodes and all levels
//     of the nodes behind them.
//   SaveBeforeNodePass / RestoreAfterNodePass: the kept slots of the port
//     nodes: all of them.
//   RestoreAfterBoundaries (MAGNETIC ports only): the same restore, so walls
//     cannot change a MAGNETIC port either.
// Held from the pass (the loop leaves the port nodes out of its node pass
// on the processor): nothing is put back after the pass, and the kept slot
// is the new level alone, the one slot walls write (kept only by a
// MAGNETIC port, for its restore after the walls).
// Card path: Excite and SaveBeforeNodePass run on the host copies of the
// squares around the port nodes (the nodes behind lie in them); the card
// puts the port nodes back after its node pass, and the MAGNETIC port nodes
// again after its boundary update, from the values the host sent.

#include <cstdint>
#include <string>
#include <vector>

#include "solver/core/blocks/input_port.h"
#include "solver/core/card/gpu_card_hook.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/loop/node_rows.h"
#include "solver/core/loop/time_step_hook.h"
#include "solver/core/results/signal_file_writer.h"

namespace kor::core {

// Where a port writes its columns: the step's signal file, found in the
// open-file table by path and owner (the calculation); ticks (may be null)
// receives the nanoseconds spent writing.
struct PortSignalSink {
  std::string path;
  const void* owner = nullptr;
  SignalFileFormats formats;
  int64_t* ticks = nullptr;
};

class InputPortHook final : public TimeStepHook<XModeTraits>, public GpuCardHook {
 public:
  InputPortHook(InputPort port, PortSignalSink sink);

  unsigned Methods() const override;
  // The port nodes and the nodes beside them (behind and in front of the
  // port, the neighbours along it).
  void AddStateRegions(const SNodeState& state, std::vector<NodeRegion>& regions) const override;
  void HoldFromPass(bool hold, std::vector<int64_t>& nodes) override;

  // Every method but the signal line splits by rows: a node's update, its
  // part of the outgoing wave, its save and restore.
  RowSplit PrepareRowSplit(const SNodeState& state) override;
  bool BeginRows(HookMethod method, const Context& ctx) override;
  void Rows(HookMethod method, int stage, const Context& ctx, RowRange rows) override;
  void EndRows(HookMethod method, const Context& ctx) override;

  std::string AddCardRecords(GpuStepRecords& records) const override;
  bool NeedsHostState(const XPhaseContext&) const override { return false; }

  const InputPort& Port() const { return port_; }
  // e and b of the last update (the columns written).
  double LastIncident() const { return lastIncident_; }
  double LastOutgoing() const { return lastOutgoing_; }

 private:
  void ExciteNode(const Context& ctx, size_t i);
  // f(slot, kept) for each kept slot of node i and its copy.
  template <class F>
  void ForKeptSlots(const Context& ctx, size_t i, F f);

  InputPort port_;
  PortSignalSink sink_;
  NodeRows rows_;
  std::vector<double> incident_[4];  // e*w of each node at the four levels
  std::vector<double> saved_;        // the kept slots of each node, node-major
  bool held_ = false;                // held from the node pass
  std::vector<double> projection_;   // (new - e*w)*w of each node
  double e_ = 0.0;                   // of the update in progress
  double interior_ = 0.0, end_ = 0.0;
  CKorLibError pending_;  // an expression error of the last update
  double lastIncident_ = 0.0;
  double lastOutgoing_ = 0.0;
};

// HModeInputPortHook: one input port in the H-mode's time loop. Its Excite
// is the whole port update of phase k (d = slot k written, o = slot 1-k
// read, h the incident amplitude, e_j = h*w_j stored by the same phase one
// turn earlier, a/b the neighbours along the port below/above, f the one in
// front):
//   1. restore slot o of every port node as the last update left it
//      (undoing the node pass and the walls since then, which write only
//      the slot of their step);
//   2. per node, slot d back to its saved bits; drive nodes 1 .. n-2
//      (MAGNETIC: 0 .. n-1), each after clearing both slots of the node
//      behind it (not on the grid edge):
//        interior: d = 2/(|W|*0.5 + (Y + 2)) * (Y*((d + h*w) - e)
//                      + (W*o*0.5 + ((o[a]*0.5 + o[f]) + o[b]*0.5))) - d
//        MAGNETIC ends (the neighbour beyond the line counts 0):
//                  d = 2/(|W|*0.25 + (Y*0.5 + 1)) * ((Y*0.5)*((d + h*w) - e)
//                      + (W*o*0.25 + ((o[f]*0.5 + o[a]*0.5) + o[b]*0.5))) - d
//      then e = h*w;
//   3. save both slots of every port node;
//   4. g = sum((d - e)*w) / sum(w^2) over all nodes in order, and append
//      h and g to the signal file.
// Between two updates the node pass and the walls may change the port
// nodes; the field frames of that step see it, the next update undoes it.
// Writes: both slots of its nodes and of the nodes behind them.
// Card path: Excite runs on the host copies of the squares around the port
// nodes (the neighbours and the nodes behind lie in them), which go back to
// the card before its node pass; nothing is put back after it.
class HModeInputPortHook final : public TimeStepHook<HModeTraits>,
                                 public GpuCardHookOf<HModeTraits> {
 public:
  HModeInputPortHook(InputPort port, PortSignalSink sink);

  unsigned Methods() const override { return kHookExcite; }
  void AddStateRegions(const SNodeState& state, std::vector<NodeRegion>& regions) const override;

  // Stage 0 restores slot o of the nodes; stage 1 restores slot d, drives
  // and saves them.
  RowSplit PrepareRowSplit(const SNodeState& state) override;
  bool BeginRows(HookMethod method, const Context& ctx) override;
  int RowStages(HookMethod) const override { return 2; }
  void Rows(HookMethod method, int stage, const Context& ctx, RowRange rows) override;
  void EndRows(HookMethod method, const Context& ctx) override;

  std::string AddCardRecords(GpuStepRecords& records) const override;
  bool NeedsHostState(const TimePhaseContext<HModeTraits>&) const override { return false; }

  const InputPort& Port() const { return port_; }
  double LastIncident() const { return lastIncident_; }
  double LastOutgoing() const { return lastOutgoing_; }

 private:
  void DriveNode(const Context& ctx, size_t j);

  InputPort port_;
  PortSignalSink sink_;
  NodeRows rows_;
  std::vector<double> incident_[2];  // e_j of phase 0 and of phase 1
  std::vector<double> saved_[2];     // slots 0 and 1 after the last update
  std::vector<double> projection_;   // (d - e)*w of each node
  double h_ = 0.0;                   // of the update in progress
  double interior_ = 0.0, end_ = 0.0;
  CKorLibError pending_;  // an expression error of the last update
  double lastIncident_ = 0.0;
  double lastOutgoing_ = 0.0;
};

}  // namespace kor::core
