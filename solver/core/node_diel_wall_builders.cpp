// The ABSORBER and MAGNETIC builders of the block record: the node lists of
// absorber_block.h copied into the record's node list.

#include "foundation/block_list.h"
#include "foundation/indan_param.h"
#include "solver/core/absorber_block.h"
#include "solver/core/node_diel.h"

namespace {

using kor::core::BoundaryNode;
using Builder = void (*)(const BlockEntry*, const CKorVXH_IndanParam&, std::vector<BoundaryNode>&,
                         CKorLibError&);

// Runs one absorber_block builder into a local list, then replaces the record's node list with the
// list's nodes and codes. Each BoundaryNode load goes into the weight field of its node.
const CKorLibError& BuildWall(CKorVXHNodeDiel& block, Builder build,
                              const CKorVXH_BlockList* entry, const CKorVXH_IndanParam& params) {
  if (block.error.IsError()) return block.error;
  std::vector<BoundaryNode> list;
  // A null entry is passed on as null, and the builder reports only through block.error.
  build(entry ? &entry->GetEntry() : nullptr, params, list, block.error);
  // The old list is released before the error test, whether or not the build failed.
  block.FreeNodes();
  if (block.error.IsError()) return block.error;
  // Error is known to be clear here because of the test above, so the memory message is written
  // without a check.
  if (!block.AllocateNodes(static_cast<int64_t>(list.size()))) {
    block.error.SetErrorString(
        "Not enought memory for block " + std::to_string(block.blockNumber));
    return block.error;
  }
  // The copy is field by field. An empty list allocates zero entries, which AllocateNodes accepts,
  // so the record ends with an empty node list.
  for (size_t i = 0; i < list.size(); ++i) {
    block.nodes[i].node = list[i].node;
    block.nodes[i].code = list[i].code;
    block.nodes[i].weight = list[i].load;
  }
  return block.error;
}

}  // namespace

// Each member forwards to the kor::core builder of the same name through BuildWall.
const CKorLibError& CKorVXHNodeDiel::BuildRectAbsorber(const CKorVXH_BlockList* entry,
                                                       const CKorVXH_IndanParam& params) {
  return BuildWall(*this, kor::core::BuildRectAbsorber, entry, params);
}
const CKorLibError& CKorVXHNodeDiel::BuildCircleAbsorber(const CKorVXH_BlockList* entry,
                                                         const CKorVXH_IndanParam& params) {
  return BuildWall(*this, kor::core::BuildCircleAbsorber, entry, params);
}
const CKorLibError& CKorVXHNodeDiel::BuildPolygonAbsorber(const CKorVXH_BlockList* entry,
                                                          const CKorVXH_IndanParam& params) {
  return BuildWall(*this, kor::core::BuildPolygonAbsorber, entry, params);
}
const CKorLibError& CKorVXHNodeDiel::BuildRectMagnetic(const CKorVXH_BlockList* entry,
                                                       const CKorVXH_IndanParam& params) {
  return BuildWall(*this, kor::core::BuildRectMagnetic, entry, params);
}
const CKorLibError& CKorVXHNodeDiel::BuildCircleMagnetic(const CKorVXH_BlockList* entry,
                                                         const CKorVXH_IndanParam& params) {
  return BuildWall(*this, kor::core::BuildCircleMagnetic, entry, params);
}
const CKorLibError& CKorVXHNodeDiel::BuildPolygonMagnetic(const CKorVXH_BlockList* entry,
                                                          const CKorVXH_IndanParam& params) {
  return BuildWall(*this, kor::core::BuildPolygonMagnetic, entry, params);
}
