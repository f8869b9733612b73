#include "plot_framework/lists/untitled_list.h"

#include <unistd.h>

#include <cerrno>

#include "platform/broken_pipe_signal.h"
#include "platform/file_identity.h"
#include "platform/new_program_file.h"
#include "platform/program_file_removal.h"
#include "platform/system_reason.h"

namespace kor {

namespace {
// A folder holding this many untitled lists is left alone: no name is
// searched for further.
constexpr int kMaxCandidates = 10000;
}  // namespace

std::string UntitledListCandidate(const std::string& firstPath, int index) {
  if (index == 0) return firstPath;
  const size_t slash = firstPath.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t digits = firstPath.size();
  while (digits > nameStart && firstPath[digits - 1] >= '0' && firstPath[digits - 1] <= '9')
    --digits;
  const std::string number = firstPath.substr(digits);
  // A number too long to count up from is kept, and the count appended.
  if (number.empty() || number.size() > 9) return firstPath + std::to_string(index + 1);
  return firstPath.substr(0, digits) + std::to_string(std::stol(number) + index);
}

bool CreateUntitledList(const std::string& firstPath, const platform::ProgramFile& file,
                        const std::string& text, std::string& path, bool& writeFailed,
                        std::string* reason) {
  writeFailed = false;
  const auto fail = [&](int error) {
    if (reason) *reason = platform::SystemReason(error);
    errno = error;
    return false;
  };
  path = firstPath;
  for (int index = 0; index < kMaxCandidates; ++index) {
    const std::string candidate = UntitledListCandidate(firstPath, index);
    // Anything at the name, a dangling link too, is left as it is.
    const int fd = platform::CreateNewProgramFile(candidate, file);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fail(errno);
    }
    path = candidate;
    errno = 0;
    const auto made = platform::FileIdentity::OfDescriptor(fd);
    const bool written =
        platform::WriteAllWithoutBrokenPipeSignal(fd, text.data(), text.size()) && made;
    const int writeError = errno;
    const bool closed = close(fd) == 0;
    if (written && closed) return true;
    const int error = platform::FailedWriteErrno(written ? errno : writeError);
    // Only the file this call made goes again.
    const auto now = platform::FileIdentity::OfName(candidate);
    if (made && now && now->SameFileAs(*made)) platform::RemoveProgramFile(candidate, file);
    writeFailed = true;
    return fail(error);
  }
  return fail(EEXIST);
}

}  // namespace kor
