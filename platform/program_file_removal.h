#pragma once
// Removing a name of the programs' table through the door: only a regular
// file goes. A link is followed as the row's writes follow it (a row whose
// writes replace links, or a Delete button's row, removes the link itself);
// a FIFO, socket, device or folder is left as it is and the caller says so
// where it reports errors.
// A file removed to be written anew (FileRemoval::kRenewed) leaves its
// mode, owner and group for the writer that creates its successor.

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/program_files.h"

namespace platform {

enum class RemovalOutcome {
  kRemoved,
  kNothingThere,  // no file at the name (a dangling link's file missing)
  kNotRegular,    // a FIFO, socket, device or folder: left
  kFailed,        // errno set (EPERM: the row is never removed)
};

RemovalOutcome RemoveProgramFile(const std::string& path, const ProgramFile& file);

// The reason of a removal that did not remove, as the messages give it.
std::string RemovalFailureText(RemovalOutcome outcome, int errorNumber);

// What a renewed file had, for the file that takes its place.
struct KeptFileIdentity {
  mode_t mode = 0;  // permission bits
  uid_t owner = 0;
  gid_t group = 0;
};

// The identity kept by the removal of the file at target (a name with its
// links followed), forgotten once taken; nullopt when none is kept.
std::optional<KeptFileIdentity> TakeKeptIdentity(const std::string& target);

}  // namespace platform
