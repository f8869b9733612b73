#include "solver/core/features/block_hooks.h"

#include "solver/core/blocks/node_diel.h"
#include "solver/core/features/boundary_wall_hook.h"
#include "solver/core/features/metal_wall_hook.h"

namespace kor::core {

void AppendBlockHooks(StepBlocks& blocks, const NodeMedium<XModeTraits>& medium,
                      const PortSignalSink& signal,
                      std::vector<std::unique_ptr<TimeStepHook<XModeTraits>>>& hooks) {
  for (const StepBlocks::Ref& ref : blocks.order) {
    switch (ref.kind) {
      case StepBlocks::Kind::kPort:
        hooks.push_back(
            std::make_unique<InputPortHook>(std::move(blocks.ports[ref.index]), signal));
        break;
      case StepBlocks::Kind::kWall:
        hooks.push_back(std::make_unique<BoundaryWallHook>(blocks.walls[ref.index].nodes, medium));
        break;
      case StepBlocks::Kind::kRecord: {
        const CKorVXHNodeDiel& r = *blocks.records[ref.index];
        if (r.typeCode != kBlockMetal || r.nodeCount <= 0 || !r.nodes) break;
        std::vector<int64_t> nodes;
        nodes.reserve(static_cast<size_t>(r.nodeCount));
        for (int64_t i = 0; i < r.nodeCount; ++i)
          if (r.nodes[i].node >= 0) nodes.push_back(r.nodes[i].node);
        hooks.push_back(std::make_unique<MetalWallHook<XModeTraits>>(std::move(nodes)));
        break;
      }
    }
  }
}

}  // namespace kor::core
