#pragma once
// The Viewport's user unit divides every frequency: with "User" chosen, a
// factor of 0 (the default), a negative one or one that is no finite number
// would put every point at X = 0 or nowhere, so it is refused.

#include <string>

#include "plot_framework/dialogs/logic/viewport.h"

namespace kor {

// The message to show for the record's user unit, or an empty text.
std::string CheckUserUnit(const ViewportRecord& record, DialogForm form);

}  // namespace kor
