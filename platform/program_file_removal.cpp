/*
 * Removes a program file's name as its row's rule allows, and for a renewed file records the
 * permission bits, owner and group it had, keyed by the name after any link-following.
 * RemoveProgramFile fills a process-wide map under a mutex. TakeKeptIdentity hands an entry out
 * once and erases it, so the writer that makes the successor must ask with the same target string
 * the removal used.
 */
#include "platform/program_file_removal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/atomic_file.h"
#include "platform/system_reason.h"
#include "platform/write_target.h"

namespace platform {
namespace {

std::mutex g_keptMutex;
std::map<std::string, KeptFileIdentity>& KeptIdentities() {
  static std::map<std::string, KeptFileIdentity> kept;
  return kept;
}

void Keep(const std::string& target, const struct stat& info) {
  const std::lock_guard<std::mutex> lock(g_keptMutex);
  // Only the lower 12 mode bits are kept (permissions plus setuid, setgid and sticky), so type
  // bits never reach the writer; a second removal of the same target overwrites the earlier entry.
  KeptIdentities()[target] = {static_cast<mode_t>(info.st_mode & 07777), info.st_uid, info.st_gid};
}

}  // namespace

RemovalOutcome RemoveProgramFile(const std::string& path, const ProgramFile& file) {
  // A read-only row, or one never removed, fails before touching the file system, with EPERM for
  // RemovalFailureText.
  if (file.removal == FileRemoval::kNever || file.rule == FileRule::kRead) {
    errno = EPERM;
    return RemovalOutcome::kFailed;
  }
  const bool follows = RemovalFollowsLinks(file);
  const std::string target = follows ? FollowLinks(path) : path;
  struct stat info {};
  // lstat reports a link at target as the link itself, so a link that is still there is judged as
  // a link, not by the file it leads to.
  if (lstat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return RemovalOutcome::kNothingThere;
    return RemovalOutcome::kFailed;
  }
  // A link is left only where the rule follows links and following ended at
  // one (a loop, a chain too long).
  const bool link = S_ISLNK(info.st_mode) && !follows;
  if (!S_ISREG(info.st_mode) && !link) return RemovalOutcome::kNotRegular;
  // ENOENT here means the name vanished between lstat and unlink, which counts as nothing there.
  if (unlink(target.c_str()) != 0)
    return errno == ENOENT ? RemovalOutcome::kNothingThere : RemovalOutcome::kFailed;
  // The identity is kept only after unlink succeeded, so a failed removal leaves no stale entry
  // for the next writer.
  if (file.removal == FileRemoval::kRenewed && !link) Keep(target, info);
  return RemovalOutcome::kRemoved;
}

std::string RemovalFailureText(RemovalOutcome outcome, int errorNumber) {
  // kNotRegular sets no errno, so its text comes from the write-refusal wording; every other
  // outcome is described by the saved error number.
  if (outcome == RemovalOutcome::kNotRegular) return WriteRefusalText(WriteRefusal::kNotRegular);
  return SystemReason(errorNumber);
}

std::optional<KeptFileIdentity> TakeKeptIdentity(const std::string& target) {
  // Lookup and erase under one lock mean two callers for one target cannot both receive the
  // identity.
  const std::lock_guard<std::mutex> lock(g_keptMutex);
  auto& kept = KeptIdentities();
  const auto found = kept.find(target);
  if (found == kept.end()) return std::nullopt;
  const KeptFileIdentity identity = found->second;
  kept.erase(found);
  return identity;
}

}  // namespace platform
