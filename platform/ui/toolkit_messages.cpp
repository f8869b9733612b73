#include "platform/ui/toolkit_messages.h"

#include <QString>
#include <QtGlobal>

#include "platform/console.h"

namespace platform::ui {

namespace {

void ToConsole(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const QString line = qFormatLogMessage(type, context, text);
  // A pattern that gives nothing says nothing, as with Qt's own handler.
  if (line.isNull()) return;
  WriteStandardError(line.toStdString() + "\n");
}

}  // namespace

void SendToolkitMessagesToTheConsole() {
  qInstallMessageHandler(ToConsole);
}

}  // namespace platform::ui
