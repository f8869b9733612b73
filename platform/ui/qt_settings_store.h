#pragma once
// The profile of a window program: the profile file of platform/, whose
// reason for not keeping the settings (the profile's name holds a FIFO, a
// folder ...) the program says once on its console when it starts, as it
// says the first refused value of each kind when it is stored.

#include <string>

#include "platform/profile_settings_store.h"

namespace platform::ui {

class QtSettingsStore : public ProfileSettingsStore {
 public:
  // The file at path (created on the first write).
  explicit QtSettingsStore(const std::string& path);
  // "$XDG_CONFIG_HOME/KOR Zedud/<profileKey>.ini".
  static std::string ProfilePath(const std::string& profileKey);

 protected:
  void ReportRefusal(const std::string& message) override;
};

}  // namespace platform::ui
