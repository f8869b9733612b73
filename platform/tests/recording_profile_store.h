#pragma once
// A profile store that keeps the refusals it would report, for tests.

#include <string>
#include <vector>

#include "platform/profile_settings_store.h"

namespace platform::test {

class RecordingProfileStore : public ProfileSettingsStore {
 public:
  using ProfileSettingsStore::ProfileSettingsStore;
  std::vector<std::string> messages;

 protected:
  void ReportRefusal(const std::string& message) override { messages.push_back(message); }
};

}  // namespace platform::test
