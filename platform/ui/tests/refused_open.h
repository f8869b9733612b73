#pragma once
// A program's main frame asked to open a file it cannot: the warning it
// shows is read and answered, as a user answers it.

#include <QMessageBox>
#include <string>

#include "platform/ui/main_frame.h"
#include "platform/ui/test_support/modal_script.h"

namespace platform::ui::test_support {

struct RefusedOpen {
  bool opened = false;  // a document came of it
  int warnings = 0;
  std::string text;  // the warning's text
};

inline RefusedOpen OpenRefused(MainFrame& frame, const std::string& path) {
  RefusedOpen refused;
  ModalScript answer({[&refused](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (!box) return false;
    refused.text = box->text().toStdString();
    box->accept();
    return true;
  }});
  refused.opened = frame.OpenDocumentFile(path) != nullptr;
  refused.warnings = static_cast<int>(answer.done());
  return refused;
}

}  // namespace platform::ui::test_support
