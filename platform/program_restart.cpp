#include "platform/program_restart.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace platform {

ProgramRestart::ProgramRestart(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) arguments_.emplace_back(argv[i] ? argv[i] : "");
  for (char** entry = environ; entry && *entry; ++entry) environment_.emplace_back(*entry);
}

int ProgramRestart::Restart(const char* mark, const std::string& value) const {
  const std::string prefix = std::string(mark) + "=";
  std::vector<std::string> environment;
  for (const std::string& entry : environment_)
    if (entry.compare(0, prefix.size(), prefix) != 0) environment.push_back(entry);
  environment.push_back(prefix + value);
  std::vector<char*> argv, envp;
  for (const std::string& word : arguments_) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  execve("/proc/self/exe", argv.data(), envp.data());
  return errno;
}

std::optional<std::string> TakeRestartMark(const char* mark) {
  const char* value = std::getenv(mark);
  if (!value) return std::nullopt;
  std::string kept = value;
  unsetenv(mark);
  return kept;
}

}  // namespace platform
