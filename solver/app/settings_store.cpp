/*
 * Reads one value of the fixed section from the INI file at path_.
 */
#include "solver/app/settings_store.h"

#include "platform/ini_settings.h"

namespace kor::app {

std::optional<std::string> IniFileSettings::Read(const std::string& name) {
  return platform::ReadIniValue(path_, section_, name);
}

}  // namespace kor::app
