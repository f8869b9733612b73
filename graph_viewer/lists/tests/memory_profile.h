/*
 * Holds profile entries in memory, keyed by the section and entry pair, so tests can read back
 * what was written without a settings file.
 */
#pragma once
// A profile kept in memory for the tests.

#include <map>
#include <string>
#include <utility>

#include "graph_viewer/lists/profile_store.h"

using namespace kor;

class MemoryProfile : public ProfileStore {
 public:
  std::optional<std::string> ReadString(const std::string& section,
                                        const std::string& entry) const override {
    auto it = values_.find({section, entry});
    // An entry that was never written gives nullopt rather than an empty string.
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  bool WriteString(const std::string& section, const std::string& entry,
                   const std::string& value) override {
    // A second write to the same section and entry replaces the earlier value.
    values_[{section, entry}] = value;
    return true;
  }

 private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};
