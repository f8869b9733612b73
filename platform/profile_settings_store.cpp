#include "platform/profile_settings_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/text_lines.h"

namespace platform {

ProfileSettingsStore::ProfileSettingsStore(std::string path) : path_(std::move(path)) {
  const Kind kind = Examine();
  if (kind == Kind::kOther) notKept_ = "not a regular file";
  if (kind == Kind::kTooLarge) notKept_ = "larger than 4 MB";
  std::string text;
  if (kind == Kind::kRegular && ReadWholeFile(path_, text)) text_ = IniText(text);
}

ProfileSettingsStore::Kind ProfileSettingsStore::Examine() const {
  struct stat info {};
  if (path_.empty()) return Kind::kUnreadable;
  if (stat(path_.c_str(), &info) != 0) return errno == ENOENT ? Kind::kMissing : Kind::kUnreadable;
  if (S_ISREG(info.st_mode)) return info.st_size > kMaxBytes ? Kind::kTooLarge : Kind::kRegular;
  if (S_ISCHR(info.st_mode)) return Kind::kDevice;
  return Kind::kOther;
}

std::string ProfileSettingsStore::NotKeptMessage() const {
  return "Settings are not kept: " + path_ + ": " + notKept_;
}

std::optional<std::string> ProfileSettingsStore::ReadString(const std::string& section,
                                                            const std::string& name) const {
  return text_.Get(section, name);
}

template <class Change>
bool ProfileSettingsStore::Store(Change&& change, const std::string& what) {
  bool changed = change(text_);
  Kind kind = Examine();
  if (kind == Kind::kDevice || kind == Kind::kOther || kind == Kind::kTooLarge || !notKept_.empty())
    return false;
  if (kind == Kind::kMissing) {
    // A removal of a value the file does not hold writes nothing.
    if (!changed) return true;
    // The settings folder is made on the first stored value.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
  }
  // Other instances store their values too: the text is read, changed and
  // renamed over under the lock, so no store takes back what another wrote.
  RewriteLock lock;
  if (lock.Acquire(path_, lockWait_)) {
    lockWait_ = kLockWait;
  } else if (errno == EWOULDBLOCK) {
    // A holder that never lets go (a stopped program) costs one wait only.
    lockWait_ = std::chrono::milliseconds(0);
    Refuse(Refusal::kHeld, "another program holds it");
    return false;
  }
  kind = Examine();
  if (kind == Kind::kDevice || kind == Kind::kOther || kind == Kind::kTooLarge) return false;
  if (kind == Kind::kRegular) {
    std::string text;
    if (ReadWholeFile(path_, text)) {
      IniText current(text);
      changed = change(current);
      text_ = std::move(current);
    }
  }
  const std::string text = text_.Text();
  bool stored = !changed;
  // A profile the store would not read back would switch the settings off.
  if (changed && static_cast<long long>(text.size()) > kMaxBytes)
    Refuse(Refusal::kTooLarge, what + " would make it larger than 4 MB");
  else if (changed) {
    std::string failure;
    stored = WriteProfile(text, failure);
    // A full disk or a file-size limit: the program says so once.
    if (!stored) Refuse(Refusal::kNotWritten, what + " could not be written: " + failure);
  }
  if (!stored || !changed) lock.RemoveIfCreatedAndEmpty();
  return stored;
}

void ProfileSettingsStore::Refuse(Refusal kind, const std::string& reason) {
  if (!told_.insert(kind).second) return;
  ReportRefusal("A value is not stored: " + path_ + ": " + reason);
}

bool ProfileSettingsStore::WriteString(const std::string& section, const std::string& name,
                                       const std::string& value) {
  return Store(
      [&](IniText& text) {
        text.Set(section, name, value);
        return true;
      },
      "[" + section + "] " + name);
}

void ProfileSettingsStore::Remove(const std::string& section, const std::string& name) {
  Store([&](IniText& text) { return text.Remove(section, name); }, "[" + section + "] " + name);
}

bool ProfileSettingsStore::WriteProfile(const std::string& text, std::string& failure) const {
  // The profile rule of the programs' table: a link is followed, only a
  // regular file takes the settings.
  AtomicFileWriter writer;
  errno = 0;
  const bool written =
      writer.Open(path_, AtomicFileWriter::Links::kFollow, AtomicFileWriter::Specials::kRefuse) &&
      (text.empty() || std::fwrite(text.data(), 1, text.size(), writer.file()) == text.size()) &&
      writer.Commit();
  if (!written) failure = errno != 0 ? writer.FailureText(errno) : "the write failed";
  return written;
}

}  // namespace platform
