#pragma once
// The recent-file list of a program (7 or 9 entries), most recent first,
// kept in the profile's section "Recent File List" as "File1" ... "FileN".

#include <optional>
#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace platform {

inline constexpr const char* kRecentFileSection = "Recent File List";

class RecentFileList {
 public:
  // Requires: capacity > 0.
  explicit RecentFileList(int capacity) : capacity_(capacity) {}

  int capacity() const { return capacity_; }
  // Most recent first; never empty strings.
  const std::vector<std::string>& entries() const { return entries_; }

  // Puts path first; an equal entry moves there, the oldest beyond the
  // capacity drop out. An empty path is ignored.
  void Add(const std::string& path);
  void Remove(const std::string& path);

  // Reads "File1" ... "FileN" (empty and repeated values skipped).
  void Load(const SettingsStore& store);
  // Writes the entries as "File1" ... and removes the values beyond them.
  void Save(SettingsStore& store) const;

  // The start-up choice: the first entry, most recent first, that is a
  // regular file and can be opened for reading; the rest are not tried.
  std::optional<std::string> FirstOpenable() const;

 private:
  int capacity_;
  std::vector<std::string> entries_;
};

// True when path opens for reading and is not a folder (a folder opens too,
// but no document can be read from it). Opens without blocking, so a named
// pipe without a writer does not stop the start-up. False with errno set
// (EISDIR for a folder).
bool CanOpenForReading(const std::string& path);

}  // namespace platform
