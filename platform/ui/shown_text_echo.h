#pragma once
// The whole-program tests drive the windows by X key events and cannot read
// a widget's text from outside. With the environment variable
// KOR_ECHO_SHOWN_TEXTS set (to anything but empty), the texts the program
// shows that such a test asserts are echoed on its console, one line each:
//   "<program>: shown message: <text>"   (every message box, when shown)
//   "<program>: shown pane <n>: <text>"  (every status pane, when set)
// Line ends in a text become spaces. Without the variable nothing is
// echoed and no filter is installed.

#include <QApplication>
#include <QString>

namespace platform::ui {

// True when the variable asks for the echo (read once).
bool EchoesShownTexts();
// Installs the application's filter that echoes the message boxes.
void EchoShownMessages(QApplication& application);
// Echoes a status pane's new text.
void EchoPaneText(int pane, const QString& text);

}  // namespace platform::ui
