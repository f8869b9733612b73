#pragma once
// A program's main frame asked to open a file it cannot: the warning it
// shows is read and answered, as a user answers it.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <string>

#include "platform/tests/refusing_places.h"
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

// Each place where no file called name can be opened, and a folder, is
// refused with one warning: messageStart, the path and the system's reason.
inline void ExpectEachPlaceRefused(MainFrame& frame, const std::string& folder,
                                   const std::string& name, const std::string& messageStart) {
  auto places = kor_test::RefusingPlaces(folder, name);
  places.push_back({"a folder", folder, "Is a directory"});
  for (const kor_test::RefusingPlace& place : places) {
    SCOPED_TRACE(place.what);
    const RefusedOpen refused = OpenRefused(frame, place.path);
    EXPECT_FALSE(refused.opened);
    ASSERT_EQ(refused.warnings, 1);
    EXPECT_EQ(refused.text, messageStart + place.path + ": " + place.reason);
  }
}

}  // namespace platform::ui::test_support
