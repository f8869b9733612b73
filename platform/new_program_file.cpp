#include "platform/new_program_file.h"

#include <fcntl.h>

#include <cerrno>

namespace platform {

int CreateNewProgramFile(const std::string& path, const ProgramFile& file) {
  // A name the user gave is written where a link leads; only names the
  // program picks are made anew.
  if (file.rule != FileRule::kWriteReplace) {
    errno = EPERM;
    return -1;
  }
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

}  // namespace platform
