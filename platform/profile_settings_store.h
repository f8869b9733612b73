#pragma once
// A program's profile file ("KOR Zedud/<program>.ini"): read once at start
// and rewritten whole at each stored value, through the atomic writer. A
// link to a regular file is followed (profiles kept in a dotfiles folder).
// Anything else at the name, or at the end of its link, is never opened
// blocking and never replaced: a character device (a profile linked to
// /dev/null so that nothing is remembered) keeps nothing; a FIFO, block
// device, socket or folder keeps nothing either, and notKept() says why.
// A value that would make the file larger than the store reads is refused,
// as is one stored while another program holds the file's lock past the
// wait; each kind of refusal is reported once, as is a write that failed
// (a full disk, a file-size limit).

#include <chrono>
#include <set>
#include <string>

#include "platform/ini_text.h"
#include "platform/settings_store.h"

namespace platform {

class ProfileSettingsStore : public SettingsStore {
 public:
  // A profile holds a few hundred lines; a larger file is no profile of
  // ours and is neither read into memory nor replaced.
  static constexpr long long kMaxBytes = 4 << 20;

  explicit ProfileSettingsStore(std::string path);

  std::optional<std::string> ReadString(const std::string& section,
                                        const std::string& name) const override;
  bool WriteString(const std::string& section, const std::string& name,
                   const std::string& value) override;
  void Remove(const std::string& section, const std::string& name) override;

  const std::string& path() const { return path_; }
  // Empty while values are kept (or discarded by a character device on
  // purpose); else the reason why they are not ("not a regular file").
  const std::string& notKept() const { return notKept_; }
  // The line a program shows once when the settings are not kept.
  std::string NotKeptMessage() const;

  // How long a store waits for another instance's read-change-rename.
  static constexpr std::chrono::milliseconds kLockWait{2000};

 protected:
  // Told the first time a value of each kind of refusal is not stored;
  // the window programs say it on their console.
  virtual void ReportRefusal(const std::string& /*message*/) {}

 private:
  enum class Refusal { kTooLarge, kHeld, kNotWritten };
  enum class Kind { kMissing, kRegular, kTooLarge, kDevice, kOther, kUnreadable };
  // What the name stands for now (a link followed); never opens it.
  Kind Examine() const;
  // Reads the file anew under its lock (another instance may have stored
  // values), applies change (true when it changed the text) and writes it
  // back; what names the value in a refusal.
  template <class Change>
  bool Store(Change&& change, const std::string& what);
  void Refuse(Refusal kind, const std::string& reason);
  // Writes the whole profile by the profile rule (program_files.h); why
  // it could not in failure.
  bool WriteProfile(const std::string& text, std::string& failure) const;

  std::string path_;
  IniText text_;
  std::string notKept_;
  std::chrono::milliseconds lockWait_ = kLockWait;
  std::set<Refusal> told_;
};

}  // namespace platform
