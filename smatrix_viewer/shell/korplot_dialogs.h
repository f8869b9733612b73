#pragma once
// KORPLOT's list dialogs on a plot view: Characteristics (131) with the
// element numbers, Viewport (130) with the frequency units and the user
// unit, and the graph styles (107). Each applies what its OK gives to the
// view and the list, saves the list and redraws.

#include "plot_framework/lists/profile_store.h"
#include "plot_framework/plot_view/plot_view.h"
#include "plot_framework/viewer/dialog_runners.h"

namespace kor {

DialogFlavour KorplotDialogFlavour();

}  // namespace kor
