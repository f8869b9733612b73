#pragma once
// The programs' stored settings as sections of named text values, as the
// profile keeps them. Logic that reads or writes settings takes this
// interface, so it runs without Qt: the programs pass their profile file
// (profile_settings_store.h), tests an in-memory one.

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace platform {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // nullopt when the value is not stored.
  virtual std::optional<std::string> ReadString(const std::string& section,
                                                const std::string& name) const = 0;
  // Stores at once (a later crash keeps the value). False when it could
  // not be stored.
  virtual bool WriteString(const std::string& section, const std::string& name,
                           const std::string& value) = 0;
  virtual void Remove(const std::string& section, const std::string& name) = 0;
};

// The stored value read as an integer: its leading number, defaultValue when
// it is missing or does not begin with one.
int ReadSettingInt(const SettingsStore& store, const std::string& section, const std::string& name,
                   int defaultValue);
bool WriteSettingInt(SettingsStore& store, const std::string& section, const std::string& name,
                     int value);

// A store that lives in memory only.
class MemorySettingsStore : public SettingsStore {
 public:
  std::optional<std::string> ReadString(const std::string& section,
                                        const std::string& name) const override;
  bool WriteString(const std::string& section, const std::string& name,
                   const std::string& value) override;
  void Remove(const std::string& section, const std::string& name) override;

 private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace platform
