#pragma once
// The solver's settings section in the INI file of its profile key
// ("Solvixar_X" ...), kept with QSettings: the store the dialogs' commands
// save to.

#include <QSettings>
#include <string>

#include "solver/app/settings_store.h"

namespace kor::app {

class QtSettingsStore final : public SettingsStore {
 public:
  // The section "Solvix_H Config" of the profile's INI file.
  explicit QtSettingsStore(const std::string& profileKey);
  std::optional<std::string> Read(const std::string& name) override;
  void Write(const std::string& name, const std::string& value) override;

 private:
  QSettings settings_;
};

}  // namespace kor::app
