#pragma once
// Ctrl and Alt with the keypad's digits as a real keyboard sends them. X
// gives keypad 8 as KP_8 with Num Lock on and as KP_Up with it off, and
// Qt's shortcut map matches neither against the View menu's "Ctrl+Num+8".
// A filter on the application takes these chords from the key presses of
// one main window's widgets, in both Num Lock states, and runs their
// commands.

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kor {

// The digit of a keypad key, with Num Lock on (Qt::Key_0 .. Key_9) or off
// (Home, Up, PageUp, Left, Clear, Right, End, Down, PageDown, Insert);
// −1 for any other key.
int KeypadDigit(int qtKey);
// The View command of a keypad chord (keypad modifier, Ctrl or Alt alone),
// 0 for any other key event.
int CommandOfKeypadChord(const QKeyEvent& event);

class KeypadChordFilter : public QObject {
 public:
  // window is borrowed; run is given the command of each chord.
  KeypadChordFilter(QWidget& window, std::function<void(int)> run);
  ~KeypadChordFilter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  std::function<void(int)> run_;
};

}  // namespace kor
