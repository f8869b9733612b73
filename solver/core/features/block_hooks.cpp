/*
 * Turns a step's blocks into time-step hooks for the X-mode and the H-mode. One template walks
 * blocks.order and, for each entry, makes a port hook, a wall hook, or a metal-wall hook from a
 * METAL record's nodes. Hooks are appended in block order, and the two public functions differ
 * only in the hook types they pass in.
 */
#include "solver/core/features/block_hooks.h"

#include "solver/core/blocks/node_diel.h"
#include "solver/core/features/boundary_wall_hook.h"
#include "solver/core/features/metal_wall_hook.h"

namespace kor::core {

// Gives the nodes of a METAL record and an empty list for any other type, a count of zero or less,
// or a null node array. Negative nodes are skipped, so entries 3, -1, 7 give {3, 7}.
std::vector<int64_t> MetalWallNodesOf(const CKorVXHNodeDiel& r) {
  std::vector<int64_t> nodes;
  if (r.typeCode != kBlockMetal || r.nodeCount <= 0 || !r.nodes) return nodes;
  // Room is reserved for the whole count; skipped entries only leave capacity unused.
  nodes.reserve(static_cast<size_t>(r.nodeCount));
  for (int64_t i = 0; i < r.nodeCount; ++i)
    if (r.nodes[i].node >= 0) nodes.push_back(r.nodes[i].node);
  return nodes;
}

namespace {

// One hook per port, wall and METAL block in block order.
template <class Mode, class PortHook, class WallHook>
void AppendBlockHooksOf(StepBlocks& blocks, const NodeMedium<Mode>& medium,
                        const PortSignalSink& signal,
                        std::vector<std::unique_ptr<TimeStepHook<Mode>>>& hooks) {
  for (const StepBlocks::Ref& ref : blocks.order) {
    switch (ref.kind) {
      case StepBlocks::Kind::kPort:
        // The port is passed with std::move, so blocks.ports must not be relied on after the call.
        hooks.push_back(std::make_unique<PortHook>(std::move(blocks.ports[ref.index]), signal));
        break;
      case StepBlocks::Kind::kWall:
        hooks.push_back(std::make_unique<WallHook>(blocks.walls[ref.index].nodes, medium));
        break;
      case StepBlocks::Kind::kRecord: {
        std::vector<int64_t> nodes = MetalWallNodesOf(*blocks.records[ref.index]);
        // A METAL record with no usable node adds no hook, so there can be fewer hooks than
        // entries in blocks.order.
        if (!nodes.empty())
          hooks.push_back(std::make_unique<MetalWallHook<Mode>>(std::move(nodes)));
        break;
      }
    }
  }
}

}  // namespace

void AppendBlockHooks(StepBlocks& blocks, const NodeMedium<XModeTraits>& medium,
                      const PortSignalSink& signal,
                      std::vector<std::unique_ptr<TimeStepHook<XModeTraits>>>& hooks) {
  // The X-mode takes InputPortHook and BoundaryWallHook; the H-mode below takes its own two hook
  // types.
  AppendBlockHooksOf<XModeTraits, InputPortHook, BoundaryWallHook>(blocks, medium, signal, hooks);
}

void AppendHModeBlockHooks(StepBlocks& blocks, const NodeMedium<HModeTraits>& medium,
                           const PortSignalSink& signal,
                           std::vector<std::unique_ptr<TimeStepHook<HModeTraits>>>& hooks) {
  AppendBlockHooksOf<HModeTraits, HModeInputPortHook, HModeBoundaryWallHook>(blocks, medium, signal,
                                                                             hooks);
}

}  // namespace kor::core
