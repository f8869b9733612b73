/*
 * With KOR_ECHO_SHOWN_TEXTS non-empty, shown texts go to standard error as one line each: an
 * application-wide event filter catches every message box's Show event, while status panes call
 * EchoPaneText themselves.
 */
#include "platform/ui/shown_text_echo.h"

#include <QEvent>
#include <QMessageBox>
#include <cstdlib>
#include <string>

#include "platform/console.h"

namespace platform::ui {

namespace {

void Echo(const std::string& what, const QString& text) {
  QString flat = text;
  // Both CR and LF become spaces, so a text spread over several lines stays on one console line.
  flat.replace('\n', ' ').replace('\r', ' ');
  WriteStandardError(ProgramName() + ": shown " + what + ": " + flat.toStdString() + "\n");
}

class MessageEcho : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* box = qobject_cast<QMessageBox*>(watched)) Echo("message", box->text());
    // Returning false lets every event, the Show included, reach its object as usual.
    return false;
  }
};

}  // namespace

bool EchoesShownTexts() {
  // The variable is read once, at the first call; later changes to it are not seen.
  static const bool echoes = [] {
    const char* value = std::getenv("KOR_ECHO_SHOWN_TEXTS");
    return value && value[0] != '\0';
  }();
  return echoes;
}

void EchoShownMessages(QApplication& application) {
  if (!EchoesShownTexts()) return;
  application.installEventFilter(new MessageEcho(&application));
}

void EchoPaneText(int pane, const QString& text) {
  if (EchoesShownTexts()) Echo("pane " + std::to_string(pane), text);
}

}  // namespace platform::ui
