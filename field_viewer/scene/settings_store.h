#pragma once
// The key/value store behind the view settings: string values by name in
// one profile section. The program backs it with its settings file; tests
// use a map. A missing value reads as the empty string.

#include <map>
#include <string>

namespace kor {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::string Read(const std::string& name) = 0;
  // A failed write is ignored by the callers.
  virtual void Write(const std::string& name, const std::string& value) = 0;
};

class MemorySettingsStore : public SettingsStore {
 public:
  std::string Read(const std::string& name) override;
  void Write(const std::string& name, const std::string& value) override { values_[name] = value; }
  const std::map<std::string, std::string>& Values() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};

// The profile section of the field viewer's display values.
inline constexpr const char* kFieldViewSettingsSection = "#KOR_GraphicsOutputFieldFile";

}  // namespace kor
