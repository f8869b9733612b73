/*
 * Turns Ctrl or Alt with a keypad key into a View command. KeypadDigit gives 0..9 in either Num
 * Lock state, CommandOfKeypadChord looks up a name such as "Ctrl+Num+8", and an application-wide
 * filter runs the command for presses inside one window and swallows them.
 */
#include "field_viewer/shell/keypad_chords.h"

#include <QCoreApplication>
#include <string>

#include "field_viewer/control/view_commands.h"

namespace kor {

int KeypadDigit(int qtKey) {
  // Qt::Key_0..Key_9 are consecutive, so Key_7 gives 7.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey - Qt::Key_0;
  switch (qtKey) {
    case Qt::Key_Insert:
      return 0;
    case Qt::Key_End:
      return 1;
    case Qt::Key_Down:
      return 2;
    case Qt::Key_PageDown:
      return 3;
    case Qt::Key_Left:
      return 4;
    case Qt::Key_Clear:
      return 5;
    case Qt::Key_Right:
      return 6;
    case Qt::Key_Home:
      return 7;
    case Qt::Key_Up:
      return 8;
    case Qt::Key_PageUp:
      return 9;
    default:
      return -1;
  }
}

int CommandOfKeypadChord(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (!(modifiers & Qt::KeypadModifier)) return 0;
  // Only the keypad flag is removed; with Ctrl+Shift held, held matches neither case and the event
  // passes through.
  const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
  const char* prefix = held == Qt::ControlModifier ? "Ctrl"
                       : held == Qt::AltModifier   ? "Alt"
                                                   : nullptr;
  const int digit = KeypadDigit(event.key());
  if (!prefix || digit < 0) return 0;
  return view_command::CommandOfKey(std::string(prefix) + "+Num+" + std::to_string(digit));
}

KeypadChordFilter::KeypadChordFilter(QWidget& window, std::function<void(int)> run)
    : window_(&window), run_(std::move(run)) {
  QCoreApplication::instance()->installEventFilter(this);
}

KeypadChordFilter::~KeypadChordFilter() {
  // The application may already be gone at destruction, so it is checked before the filter is
  // removed.
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool KeypadChordFilter::eventFilter(QObject* watched, QEvent* event) {
  // window_ is a QPointer, so once the window is destroyed every event passes on.
  if (event->type() != QEvent::KeyPress || !window_ || !watched->isWidgetType()) return false;
  if (static_cast<QWidget*>(watched)->window() != window_) return false;
  const int id = CommandOfKeypadChord(*static_cast<QKeyEvent*>(event));
  if (id == 0) return false;
  run_(id);
  return true;
}

}  // namespace kor
