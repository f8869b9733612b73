// Builders of ABSORBER and MAGNETIC blocks and of input ports, until their
// own files provide them: each refuses the block with a clear error.

#include "foundation/indan_param.h"
#include "platform/c_locale.h"
#include "solver/core/node_diel.h"

namespace {

// Writes the refusal text only when no error is set yet, so an earlier message of the block keeps
// its text. In both cases the block's error is returned, and it is always set on return, so the
// caller of the builder sees a failure.
const CKorLibError& Refuse(CKorVXHNodeDiel& block, const char* kind) {
  if (!block.error.IsError()) {
    block.error.SetErrorString(platform::FormatC(
        "Block %d: %s blocks are not available in this build", block.blockNumber, kind));
  }
  return block.error;
}

}  // namespace

// Each expansion defines one builder with unnamed parameters. It ignores the entry and the
// parameters and only refuses with the given kind. The port form below does the same for the
// three-argument port builders, whose output argument is ignored too.
#define KOR_REFUSE_BUILDER(name, kind)                                                             \
  const CKorLibError& CKorVXHNodeDiel::name(const CKorVXH_BlockList*, const CKorVXH_IndanParam&) { \
    return Refuse(*this, kind);                                                                    \
  }
KOR_REFUSE_BUILDER(BuildRectAbsorber, "ABSORBER")
KOR_REFUSE_BUILDER(BuildCircleAbsorber, "ABSORBER")
KOR_REFUSE_BUILDER(BuildPolygonAbsorber, "ABSORBER")
KOR_REFUSE_BUILDER(BuildRectMagnetic, "MAGNETIC")
KOR_REFUSE_BUILDER(BuildCircleMagnetic, "MAGNETIC")
KOR_REFUSE_BUILDER(BuildPolygonMagnetic, "MAGNETIC")
#undef KOR_REFUSE_BUILDER

#define KOR_REFUSE_PORT(name)                                                                    \
  const CKorLibError& CKorVXHNodeDiel::name(const CKorVXH_BlockList*, const CKorVXH_IndanParam&, \
                                            const CKorVXH_IndanOutput*) {                        \
    return Refuse(*this, "input port");                                                          \
  }
KOR_REFUSE_PORT(BuildInputLeft)
KOR_REFUSE_PORT(BuildInputRight)
KOR_REFUSE_PORT(BuildInputTop)
KOR_REFUSE_PORT(BuildInputBottom)
#undef KOR_REFUSE_PORT

void CKorVXHNodeDiel::SetPortWeights(const CKorVXH_IndanParam&) {}
