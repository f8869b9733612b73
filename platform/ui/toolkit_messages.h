#pragma once
// The toolkit's messages (warnings such as "XDG_RUNTIME_DIR not set", its
// platform's notes) in the form Qt gives them (QT_MESSAGE_PATTERN), on
// standard error through the program's own writer (platform/console.h) as
// the program's own lines: on a standard error nobody reads they are
// dropped after the stall limit instead of holding the program in a write
// at its start or its end.

namespace platform::ui {

// Installs the handler; called before the application object is made, so
// that the toolkit's first messages take it too.
void SendToolkitMessagesToTheConsole();

}  // namespace platform::ui
