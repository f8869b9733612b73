/*
 * Pane texts go straight to the process's status setters, while the field viewer request is queued
 * through context_ and calls starter_ only if one is set by then.
 */
#include "solver/app/window/qt_calculation_host.h"

#include <QMetaObject>

#include "foundation/services/solver_services.h"

namespace kor::app {

void QtCalculationHost::StatusPane0(const std::string& text) {
  kor::SetStatusPane0(text);
}

void QtCalculationHost::StatusPane1(const std::string& text) {
  kor::SetStatusPane1(text);
}

void QtCalculationHost::StatusPane2(const std::string& text) {
  kor::SetStatusPane2(text);
}

void QtCalculationHost::StartFieldViewer() {
  QMetaObject::invokeMethod(
      &context_,
      [this] {
        if (starter_) starter_();
      },
      Qt::QueuedConnection);
}

}  // namespace kor::app
