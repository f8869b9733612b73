/*
 * Copies, clears and fills a step's block list, passing the borrowed step parameters to each block
 * text it parses.
 */
#include "foundation/task/indan_topology.h"

namespace kor {

void CKorVXH_IndanTopology::CopyFrom(const CKorVXH_IndanTopology& other) {
  if (&other == this) return;
  param_ = other.param_;
  blocks_.CopyFrom(other.blocks_);
}

void CKorVXH_IndanTopology::Reset() {
  param_ = nullptr;
  blocks_.Clear();
}

void CKorVXH_IndanTopology::AddBlockLine(std::string_view text, CKorLibError& error) {
  blocks_.AddBlockLine(text, error, param_);
}

}  // namespace kor
