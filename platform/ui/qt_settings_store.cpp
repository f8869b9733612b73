/*
 * Sends the profile store's reports to standard error behind the program name: the reason for not
 * keeping the settings once at construction, and each refusal as ReportRefusal receives it.
 */
#include "platform/ui/qt_settings_store.h"

#include "platform/console.h"
#include "platform/ini_settings.h"

namespace platform::ui {

namespace {

void SayOnConsole(const std::string& message) {
  WriteStandardError(ProgramName() + ": " + message + "\n");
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
