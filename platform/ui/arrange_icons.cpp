#include "platform/ui/arrange_icons.h"

#include <QMdiSubWindow>
#include <algorithm>

namespace platform::ui {

void ArrangeMinimizedChildren(QMdiArea& area) {
  const QRect bounds = area.viewport()->rect();
  int x = 0;
  int bottom = bounds.bottom() + 1;
  int rowHeight = 0;
  // In the order the children were made, so the icons keep their places.
  for (QMdiSubWindow* child : area.subWindowList(QMdiArea::CreationOrder)) {
    if (!child->isMinimized() || !child->isVisible()) continue;
    const QSize size = child->size();
    // A row that is full goes on above the last one.
    if (x > 0 && x + size.width() > bounds.width()) {
      bottom -= rowHeight;
      x = 0;
      rowHeight = 0;
    }
    rowHeight = std::max(rowHeight, size.height());
    child->move(x, bottom - size.height());
    x += size.width();
  }
}

}  // namespace platform::ui
