/*
 * Keeps the program name in a mutex-guarded static and sends console lines through one
 * ConsoleStream per descriptor. The name falls back lazily to the executable's path.
 * Function-local statics make the first creation of each stream happen once, even when several
 * threads write at once.
 */
#include "platform/console.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <mutex>

#include "platform/console_stream.h"
#include "platform/paths.h"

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
  // With dot > 0, ".profile" stays whole; "a.tar.gz" becomes "a.tar".
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

void SetProgramName(const char* argv0) {
  std::lock_guard<std::mutex> lock(NameMutex());
  // A null argv0 stores an empty name, so ProgramName falls back to the executable path.
  StoredName() = argv0 ? BaseNameWithoutExtension(argv0) : std::string();
}

std::string ProgramName() {
  std::lock_guard<std::mutex> lock(NameMutex());
  // The fallback is cached, also after SetProgramName was given an empty name.
  if (StoredName().empty()) StoredName() = BaseNameWithoutExtension(ExecutablePath());
  return StoredName();
}

bool StandardOutputIsOpen() {
  // F_GETFD fails only when the descriptor is not open.
  return fcntl(STDOUT_FILENO, F_GETFD) != -1;
}

void WriteStandardOutput(const std::string& bytes) {
  // Never destroyed: lines may come while the process ends.
  static ConsoleStream* const stream = new ConsoleStream(STDOUT_FILENO, kConsoleStallLimit);
  stream->Write(bytes);
}

void WriteStandardError(const std::string& bytes) {
  static ConsoleStream* const stream = new ConsoleStream(STDERR_FILENO, kConsoleStallLimit);
  stream->Write(bytes);
}

}  // namespace platform
