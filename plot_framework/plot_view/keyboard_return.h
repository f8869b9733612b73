#pragma once
// The keyboard after a modal wait window: when the window closes, no window
// manager may hand the keyboard back (the X server gives it to the root
// window), and an Alt pressed as the wait window came up may have left the
// menu bar waiting for its release. The window that held the keyboard
// before takes it again, its menu bar out of Alt navigation. A menu bar
// that holds the keyboard as the wait begins (the user in its menus) ends
// its navigation first and gives the keyboard back, its menu closed, as the
// wait window would close it.

#include <QPointer>
#include <QWidget>

namespace kor {

class KeyboardReturn {
 public:
  // Notes the active window and its focus widget, before the wait (the
  // widget a menu bar in Alt navigation took the keyboard from).
  KeyboardReturn();
  // After the wait: the window noted is active again, with its focus.
  ~KeyboardReturn();

  KeyboardReturn(const KeyboardReturn&) = delete;
  KeyboardReturn& operator=(const KeyboardReturn&) = delete;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> focus_;
};

}  // namespace kor
