#pragma once
// Closing a main window from outside the user's hand (a signal, the end of a
// batch run) as File > Exit does, whatever dialog or menu is open.

#include <QWidget>

namespace platform::ui {

// Queues the close of window. A dialog's own event loop runs on the stack of
// the code that opened it, often with a view as its parent: closing the
// window inside that loop would delete the view (and the dialog) under its
// feet. So the open dialogs are rejected and the menus closed first, and the
// window is closed once every nested event loop has returned (tried again
// every 50 ms). Nothing happens when the window has gone meanwhile.
void PostCloseAfterDialogs(QWidget& window);

}  // namespace platform::ui
