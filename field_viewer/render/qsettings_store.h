#pragma once
// The view settings' store on QSettings: one section of an INI profile.

#include <QSettings>

#include "field_viewer/scene/settings_store.h"

namespace kor {

class QSettingsStore : public SettingsStore {
 public:
  // settings is borrowed; section names the group of the values.
  QSettingsStore(QSettings& settings, const std::string& section)
      : settings_(settings), section_(section) {}
  std::string Read(const std::string& name) override;
  void Write(const std::string& name, const std::string& value) override;

 private:
  QString Key(const std::string& name) const;
  QSettings& settings_;
  std::string section_;
};

}  // namespace kor
