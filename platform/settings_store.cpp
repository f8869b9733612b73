/*
 * Integer settings are built on top of the store's text values. ReadSettingInt parses the stored
 * text and falls back to the caller's default, and WriteSettingInt stores the decimal text.
 * MemorySettingsStore keeps every value in a map keyed by the (section, name) pair.
 */
#include "platform/settings_store.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {

int ReadSettingInt(const SettingsStore& store, const std::string& section, const std::string& name,
                   int defaultValue) {
  const std::optional<std::string> text = store.ReadString(section, name);
  if (!text) return defaultValue;
  const char* begin = text->c_str();
  char* end = nullptr;
  // errno is cleared first because strtol sets ERANGE only on overflow and otherwise leaves errno
  // alone, so a stale ERANGE would make a good number look out of range.
  errno = 0;
  const long value = std::strtol(begin, &end, 10);
  // Falls back when no digit was read (empty text, "abc") or when the number does not fit an int:
  // with a 64-bit long, "3000000000" gives defaultValue. Text after the number is ignored, so
  // "42px" reads as 42.
  if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX) return defaultValue;
  return static_cast<int>(value);
}

bool WriteSettingInt(SettingsStore& store, const std::string& section, const std::string& name,
                     int value) {
  return store.WriteString(section, name, std::to_string(value));
}

std::optional<std::string> MemorySettingsStore::ReadString(const std::string& section,
                                                           const std::string& name) const {
  const auto found = values_.find({section, name});
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

bool MemorySettingsStore::WriteString(const std::string& section, const std::string& name,
                                      const std::string& value) {
  // operator[] inserts or overwrites, so a repeated write keeps only the last value, and this
  // store never reports failure.
  values_[{section, name}] = value;
  return true;
}

void MemorySettingsStore::Remove(const std::string& section, const std::string& name) {
  values_.erase({section, name});
}

}  // namespace platform
