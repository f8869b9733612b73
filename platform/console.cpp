#include "platform/console.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <mutex>

#include "platform/paths.h"
#include "platform/stall_bounded_writer.h"

namespace platform {
namespace {

std::mutex& NameMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& StoredName() {
  static std::string name;
  return name;
}

}  // namespace

std::string BaseNameWithoutExtension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

void SetProgramName(const char* argv0) {
  std::lock_guard<std::mutex> lock(NameMutex());
  StoredName() = argv0 ? BaseNameWithoutExtension(argv0) : std::string();
}

std::string ProgramName() {
  std::lock_guard<std::mutex> lock(NameMutex());
  if (StoredName().empty()) StoredName() = BaseNameWithoutExtension(ExecutablePath());
  return StoredName();
}

bool StandardOutputIsOpen() {
  return fcntl(STDOUT_FILENO, F_GETFD) != -1;
}

void WriteStandardOutput(const std::string& bytes) {
  // The lock keeps a line whole when standard output is a file or a terminal,
  // where a single write is not guaranteed to be atomic.
  static std::mutex write_mutex;
  std::lock_guard<std::mutex> lock(write_mutex);
  // Made anew when standard output names another file than before. Never
  // destroyed: lines may come while the process ends.
  static StallBoundedWriter* writer = nullptr;
  if (!writer || !writer->WritesTheSameFile()) {
    delete writer;
    writer = new StallBoundedWriter(STDOUT_FILENO, kConsoleStallLimit);
  }
  writer->Write(bytes.data(), bytes.size());
}

}  // namespace platform
