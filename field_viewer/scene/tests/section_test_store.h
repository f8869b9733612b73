/*
 * Keeps the field view's profile section in a map keyed by value name, so tests can save settings
 * into it, read the stored strings back and compare whole sections. Every override checks with
 * EXPECT_EQ that the caller names kFieldViewSettingsSection, so a call aimed at another section
 * fails the test. Read and Write fill in that section for the test's own use.
 */
#pragma once
// The field view's profile section in memory, by value name, for tests that
// look at the stored texts.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "field_viewer/scene/view_settings_profile.h"

namespace kor {

class SectionTestStore : public platform::SettingsStore {
 public:
  std::optional<std::string> ReadString(const std::string& section,
                                        const std::string& name) const override {
    EXPECT_EQ(section, kFieldViewSettingsSection);
    const auto it = values_.find(name);
    // A name never written gives nullopt, so a fresh store reads like a profile with no values.
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  bool WriteString(const std::string& section, const std::string& name,
                   const std::string& value) override {
    EXPECT_EQ(section, kFieldViewSettingsSection);
    // A second write of the same name replaces the first, and the write always reports success.
    values_[name] = value;
    return true;
  }
  void Remove(const std::string& section, const std::string& name) override {
    EXPECT_EQ(section, kFieldViewSettingsSection);
    values_.erase(name);
  }

  std::string Read(const std::string& name) const {
    // An absent value comes back as the empty string.
    return ReadString(kFieldViewSettingsSection, name).value_or(std::string());
  }
  void Write(const std::string& name, const std::string& value) {
    WriteString(kFieldViewSettingsSection, name, value);
  }
  // Because std::map keeps names sorted, two stores compare equal with == exactly when they hold
  // the same names with the same strings.
  const std::map<std::string, std::string>& Values() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace kor
