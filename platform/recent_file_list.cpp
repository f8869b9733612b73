/*
 * Keeps a bounded, most-recent-first list of paths and moves it to and from a settings store under
 * numbered keys. Add removes any equal entry before inserting at the front and then trims to
 * capacity, so entries stay unique; Load applies the same uniqueness to what the store holds.
 * FirstOpenable checks each entry with CanOpenForReading and then stat, and returns the first
 * regular file.
 */
#include "platform/recent_file_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

// Keys count from one: index 0 becomes "File1", index 8 becomes "File9".
std::string EntryName(int index) {
  return "File" + std::to_string(index + 1);
}

}  // namespace

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  Remove(path);
  entries_.insert(entries_.begin(), path);
  // With capacity 7 and seven entries, a new path makes eight, and the last one, the oldest, is
  // dropped.
  if (entries_.size() > static_cast<size_t>(capacity_)) entries_.resize(capacity_);
}

void RecentFileList::Remove(const std::string& path) {
  entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
}

void RecentFileList::Load(const SettingsStore& store) {
  entries_.clear();
  for (int i = 0; i < capacity_; ++i) {
    const std::optional<std::string> value = store.ReadString(kRecentFileSection, EntryName(i));
    // A missing key does not stop the loop, so with File2 absent, File3 still loads into the next
    // position.
    if (!value || value->empty()) continue;
    if (std::find(entries_.begin(), entries_.end(), *value) == entries_.end())
      entries_.push_back(*value);
  }
}

void RecentFileList::Save(SettingsStore& store) const {
  // Removing keys up to capacity clears values left by a longer list; saving five entries after
  // seven deletes File6 and File7.
  for (int i = 0; i < capacity_; ++i) {
    if (static_cast<size_t>(i) < entries_.size())
      store.WriteString(kRecentFileSection, EntryName(i), entries_[i]);
    else
      store.Remove(kRecentFileSection, EntryName(i));
  }
}

std::optional<std::string> RecentFileList::FirstOpenable() const {
  for (const std::string& entry : entries_) {
    // A named pipe or a device opens too, but no document is read from it.
    struct stat info {};
    // stat follows links, so a link to a regular file qualifies.
    if (CanOpenForReading(entry) && stat(entry.c_str(), &info) == 0 && S_ISREG(info.st_mode))
      return entry;
  }
  return std::nullopt;
}

bool CanOpenForReading(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool statFailed = fstat(fd, &info) != 0;
  // errno is saved before close, which may change it.
  const int statError = errno;
  close(fd);
  if (statFailed || S_ISDIR(info.st_mode)) {
    errno = statFailed ? statError : EISDIR;
    return false;
  }
  return true;
}

}  // namespace platform
