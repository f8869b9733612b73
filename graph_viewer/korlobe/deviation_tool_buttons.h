#pragma once
// KORLOBE's two deviation tools as buttons of the Characteristics dialog:
// "Make Distribution Deviation" (138) and "Calculate Directional Pattern
// Deviation" (139).

#include <vector>

#include "plot_framework/dialogs/characteristics_dialog.h"

namespace kor {

class RandomSequence;

// random is the program's sequence and outlives the buttons.
std::vector<CharacteristicsTool> DeviationToolButtons(RandomSequence& random);

}  // namespace kor
