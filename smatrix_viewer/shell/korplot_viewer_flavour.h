#pragma once
// KORPLOT's flavour of the plot framework: ".soc" lists of S-matrix files
// read by the S-matrix readers, elements against frequency, and the dialogs
// in the S-matrix form with the user X unit.

#include "plot_framework/viewer/viewer_flavour.h"

namespace kor {

ViewerFlavour KorplotViewerFlavour();

}  // namespace kor
