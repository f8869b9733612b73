#pragma once
// The values of the solver's settings section ("Solvix_H Config") by name.
// The window program keeps them with QSettings in the INI file of its
// profile key; the batch program only reads that file; tests keep them in
// memory.

#include <optional>
#include <string>
#include <utility>

namespace kor::app {

class SettingsReader {
 public:
  virtual ~SettingsReader() = default;
  // nullopt when the value is absent.
  virtual std::optional<std::string> Read(const std::string& name) = 0;
};

class SettingsStore : public SettingsReader {
 public:
  virtual void Write(const std::string& name, const std::string& value) = 0;
};

// The section of one INI file, read-only.
class IniFileSettings final : public SettingsReader {
 public:
  IniFileSettings(std::string path, std::string section)
      : path_(std::move(path)), section_(std::move(section)) {}
  std::optional<std::string> Read(const std::string& name) override;

 private:
  std::string path_;
  std::string section_;
};

}  // namespace kor::app
