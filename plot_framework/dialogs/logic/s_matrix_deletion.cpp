#include "plot_framework/dialogs/logic/s_matrix_deletion.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/program_file_removal.h"
#include "platform/program_files.h"

namespace kor {

namespace {

std::string CantDelete(const std::string& name, const std::string& reason) {
  return "Can't delete the file " + name + ": " + reason;
}

}  // namespace

SMatrixAtName LookAtSMatrixName(const std::string& name) {
  SMatrixAtName at;
  if (name.empty()) return at;
  // The name itself, not where a link leads: a link to itself, or to a
  // file that is gone, is there to be deleted.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(name, error);
  if (status.type() == std::filesystem::file_type::not_found) return at;
  if (error) {
    at.failure = CantDelete(name, error.message());
    return at;
  }
  at.present = true;
  return at;
}

std::string DeleteSMatrixFile(const std::string& name) {
  // Only a regular file or a link goes; a FIFO, socket, device or folder
  // at the name stays.
  const platform::RemovalOutcome removed =
      platform::RemoveProgramFile(name, platform::files::kSMatrixExport);
  if (removed != platform::RemovalOutcome::kNotRegular &&
      removed != platform::RemovalOutcome::kFailed)
    return {};
  return CantDelete(name, platform::RemovalFailureText(removed, errno));
}

}  // namespace kor
