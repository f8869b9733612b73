#pragma once
// The profile of a program on QSettings in INI format: a section is a
// QSettings group, a value a key in it. Every write is flushed at once
// (QSettings replaces the file through a temporary one).

#include <QSettings>
#include <string>

#include "platform/settings_store.h"

namespace platform::ui {

class QtSettingsStore : public SettingsStore {
 public:
  // The file at path (created on the first write).
  explicit QtSettingsStore(const std::string& path);
  // "$XDG_CONFIG_HOME/KOR Zedud/<profileKey>.ini".
  static std::string ProfilePath(const std::string& profileKey);

  std::optional<std::string> ReadString(const std::string& section,
                                        const std::string& name) const override;
  bool WriteString(const std::string& section, const std::string& name,
                   const std::string& value) override;
  void Remove(const std::string& section, const std::string& name) override;

 private:
  QSettings settings_;
};

}  // namespace platform::ui
