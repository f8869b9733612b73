#include "platform/ui/qt_settings_store.h"

#include <unistd.h>

#include "platform/console.h"
#include "platform/ini_settings.h"

namespace platform::ui {

namespace {

void SayOnConsole(const std::string& message) {
  const std::string line = ProgramName() + ": " + message + "\n";
  (void)!write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace

QtSettingsStore::QtSettingsStore(const std::string& path) : ProfileSettingsStore(path) {
  if (!notKept().empty()) SayOnConsole(NotKeptMessage());
}

void QtSettingsStore::ReportRefusal(const std::string& message) {
  SayOnConsole(message);
}

std::string QtSettingsStore::ProfilePath(const std::string& profileKey) {
  return SettingsFilePath(profileKey);
}

}  // namespace platform::ui
