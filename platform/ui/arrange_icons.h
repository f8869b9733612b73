#pragma once
// Window > Arrange Icons: the minimised child windows of an MDI area in
// rows along its bottom edge, from the left, each keeping its size; the
// other children stay where they are.

#include <QMdiArea>

namespace platform::ui {

void ArrangeMinimizedChildren(QMdiArea& area);

}  // namespace platform::ui
