#pragma once
// KORLOBE's document in the window layer: one ".dop" graph list (or an
// emitter file that becomes one at its first reload), read by the view's
// first update.

#include "plot_framework/plot_view/list_window_document.h"

namespace kor {

class KorlobeDocument : public ListWindowDocument {
 public:
  // profile is borrowed and outlives the document.
  KorlobeDocument(GraphListFlavour flavour, ProfileStore& profile);
};

}  // namespace kor
