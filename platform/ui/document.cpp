/*
 * Stores a document's path and derives its window title from it.
 */
#include "platform/ui/document.h"

#include <QFileInfo>

namespace platform::ui {

void Document::SetPath(const std::string& path) {
  path_ = path;
  // The callback is optional; without one only the stored path changes.
  if (pathChanged_) pathChanged_(*this);
}

QString Document::Title() const {
  if (path_.empty()) return untitledName_;
  return QFileInfo(QString::fromStdString(path_)).fileName();
}

}  // namespace platform::ui
