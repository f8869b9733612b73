#include "platform/process_start.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/paths.h"
#include "platform/stall_watch.h"

extern char** environ;

namespace platform {
namespace {

// Through syscall(): the C library's own wrappers are not declared for C++
// in every version this builds with.
int PidfdOpen(pid_t pid) {
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}
void PidfdSignal(int pidfd, int signal) {
  syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool Spawn(const std::vector<std::string>& argv, const std::string& folder, pid_t& pid,
           std::string& errorText) {
  if (argv.empty()) {
    errorText = std::strerror(ENOENT);
    return false;
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // The solver holds the termination signals blocked: the program started
  // gets them as any program does.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  const int result =
      posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    errorText = std::strerror(result);
    return false;
  }
  return true;
}

void Reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

void ReapInBackground(pid_t pid) {
  std::thread([pid] { Reap(pid); }).detach();
}

// True when the process of pidfd has ended within timeoutMs.
bool WaitForEnd(int pidfd, int timeoutMs) {
  pollfd entry{pidfd, POLLIN, 0};
  int result = 0;
  while ((result = poll(&entry, 1, timeoutMs)) < 0 && errno == EINTR) {
  }
  return result > 0;
}

// How often the end of a kept child is looked for between looks at its
// processor time.
constexpr int kEndLookMs = 100;

// The processor time a child has used so far, all its threads, in clock
// ticks (the user and system fields of /proc/PID/stat, after the name in
// parentheses, which may itself hold spaces and parentheses). Held
// unreaped, the pid is still the child's. 0 when it cannot be read.
uint64_t ProcessorTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return 0;
  std::istringstream fields(stat.substr(nameEnd + 1));
  // The state is field 3; user time is field 14 and system time 15.
  std::string field;
  for (int number = 3; number < 14 && fields >> field; ++number) {
  }
  uint64_t user = 0, system = 0;
  if (!(fields >> user >> system)) return 0;
  return user + system;
}

}  // namespace

std::string FindProgramIn(const std::string& name, const std::string& ownFolder,
                          const std::string& pathList) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
  if (!ownFolder.empty() && IsExecutableFile(ownFolder + "/" + name)) return ownFolder + "/" + name;
  size_t start = 0;
  while (start <= pathList.size()) {
    size_t end = pathList.find(':', start);
    if (end == std::string::npos) end = pathList.size();
    const std::string folder = pathList.substr(start, end - start);
    // A relative entry would run a program planted in the current folder.
    if (!folder.empty() && folder[0] == '/' && IsExecutableFile(folder + "/" + name)) {
      return folder + "/" + name;
    }
    start = end + 1;
  }
  return {};
}

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  return FindProgramIn(name, ProgramFolder(), path ? path : "");
}

bool StartDetachedProcess(const std::vector<std::string>& argv, const std::string& folder,
                          std::string& errorText) {
  pid_t pid = 0;
  if (!Spawn(argv, folder, pid, errorText)) return false;
  // Nobody waits for the program; this reaps it so that no zombie is left.
  ReapInBackground(pid);
  return true;
}

bool StartKeptProcess(const std::vector<std::string>& argv, const std::string& folder,
                      KeptProcess& kept, std::string& errorText) {
  pid_t pid = 0;
  if (!Spawn(argv, folder, pid, errorText)) return false;
  // Not reaped yet, so the pid still names this child when the pidfd is taken.
  const int pidfd = PidfdOpen(pid);
  if (pidfd < 0) {
    errorText = std::strerror(errno);
    ReapInBackground(pid);
    return false;
  }
  kept = {pid, pidfd};
  return true;
}

void EndKeptProcess(KeptProcess& kept, std::chrono::milliseconds stallLimit,
                    std::chrono::milliseconds limit) {
  if (!kept.IsHeld()) return;
  PidfdSignal(kept.pidfd, SIGTERM);
  StallWatch watch(stallLimit);
  const auto asked = StallWatch::Clock::now();
  watch.Start(ProcessorTicks(kept.pid), asked);
  while (!WaitForEnd(kept.pidfd, kEndLookMs)) {
    const auto now = StallWatch::Clock::now();
    if (watch.Stalled(ProcessorTicks(kept.pid), now) || now - asked >= limit) {
      PidfdSignal(kept.pidfd, SIGKILL);
      break;
    }
  }
  Reap(kept.pid);
  close(kept.pidfd);
  kept = {};
}

void ReleaseKeptProcess(KeptProcess& kept) {
  if (!kept.IsHeld()) return;
  close(kept.pidfd);
  ReapInBackground(kept.pid);
  kept = {};
}

}  // namespace platform
