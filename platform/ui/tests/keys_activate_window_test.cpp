#include "platform/ui/keys_activate_window.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <memory>

#include "ui_test_app.h"

namespace {

void SetActive(QWidget* window) {
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  QApplication::setActiveWindow(window);
  QT_WARNING_POP
}

// A key offered to a widget while the toolkit counts no window as active
// (the keyboard given without a window manager while a modal dialog was
// open): its window becomes the active one, unless a modal dialog over it
// or an active window elsewhere holds the keys.
TEST(KeysActivateTheirWindow, AKeyMakesItsWindowActiveOnlyWhereTheKeyboardCanBe) {
  EnsureTestApplication();
  struct Case {
    const char* name;
    bool otherActive;  // another window is active when the key comes
    bool modalOver;    // a modal dialog is open over the window
    bool hidden;       // the window was closed
    bool activated;
  };
  const Case cases[] = {
      {"no active window", false, false, false, true},
      {"another window active", true, false, false, false},
      {"a modal dialog over it", false, true, false, false},
      {"a closed window", false, false, true, false},
  };
  platform::ui::KeysActivateTheirWindow filter;
  qApp->installEventFilter(&filter);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMainWindow window;
    auto* edit = new QLineEdit(&window);
    window.setCentralWidget(edit);
    window.show();
    QMainWindow other;
    other.show();
    std::unique_ptr<QDialog> modal;
    if (c.modalOver) {
      modal = std::make_unique<QDialog>(&window);
      modal->setModal(true);
      modal->show();
    }
    if (c.hidden) window.hide();
    // The activations the shows asked for come first.
    QCoreApplication::processEvents();
    SetActive(c.otherActive ? &other : nullptr);
    ASSERT_EQ(QApplication::activeWindow(), c.otherActive ? &other : nullptr);
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F, Qt::AltModifier);
    QApplication::sendEvent(edit, &override);
    EXPECT_EQ(QApplication::activeWindow() == &window, c.activated);
    if (c.otherActive) {
      EXPECT_EQ(QApplication::activeWindow(), &other);
    }
  }
  qApp->removeEventFilter(&filter);
}

}  // namespace
