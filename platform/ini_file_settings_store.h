#pragma once
// A settings file read without Qt, for the programs' parts that only look
// at what a Qt program stored (the batch start of a solver). Read-only:
// writes fail and removals do nothing, the file stays as Qt wrote it.

#include <string>
#include <utility>

#include "platform/settings_store.h"

namespace platform {

class IniFileSettingsStore final : public SettingsStore {
 public:
  explicit IniFileSettingsStore(std::string path) : path_(std::move(path)) {}

  std::optional<std::string> ReadString(const std::string& section,
                                        const std::string& name) const override;
  bool WriteString(const std::string& section, const std::string& name,
                   const std::string& value) override;
  void Remove(const std::string& section, const std::string& name) override;

 private:
  std::string path_;
};

}  // namespace platform
