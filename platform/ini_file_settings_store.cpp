/*
 * Every read opens and parses the whole file again through ReadIniValue, so nothing is cached and
 * a change to the file shows at the next read.
 */
#include "platform/ini_file_settings_store.h"

#include "platform/ini_settings.h"

namespace platform {

std::optional<std::string> IniFileSettingsStore::ReadString(const std::string& section,
                                                            const std::string& name) const {
  return ReadIniValue(path_, section, name);
}

bool IniFileSettingsStore::WriteString(const std::string&, const std::string&, const std::string&) {
  return false;
}

void IniFileSettingsStore::Remove(const std::string&, const std::string&) {}

}  // namespace platform
