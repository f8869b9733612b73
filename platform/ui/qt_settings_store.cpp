#include "platform/ui/qt_settings_store.h"

#include <unistd.h>

#include "platform/console.h"
#include "platform/ini_settings.h"

namespace platform::ui {

QtSettingsStore::QtSettingsStore(const std::string& path) : ProfileSettingsStore(path) {
  if (notKept().empty()) return;
  const std::string line = ProgramName() + ": " + NotKeptMessage() + "\n";
  (void)!write(STDERR_FILENO, line.data(), line.size());
}

std::string QtSettingsStore::ProfilePath(const std::string& profileKey) {
  return SettingsFilePath(profileKey);
}

}  // namespace platform::ui
