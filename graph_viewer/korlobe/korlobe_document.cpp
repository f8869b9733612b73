#include "graph_viewer/korlobe/korlobe_document.h"

#include "graph_viewer/korlobe/emitter_pattern_loader.h"
#include "plot_framework/lists/korlobe_flavour.h"

namespace kor {

KorlobeDocument::KorlobeDocument(ProfileStore& profile)
    : ListWindowDocument(KorlobeFlavour([] { return std::make_unique<EmitterPatternLoader>(); }),
                         profile) {}

}  // namespace kor
