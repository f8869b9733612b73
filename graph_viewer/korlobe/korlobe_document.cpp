/*
 * Adds nothing to ListWindowDocument beyond its constructor.
 */
#include "graph_viewer/korlobe/korlobe_document.h"

namespace kor {

KorlobeDocument::KorlobeDocument(GraphListFlavour flavour, ProfileStore& profile)
    : ListWindowDocument(std::move(flavour), profile) {}

}  // namespace kor
