#include "platform/program_restart.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

extern char** environ;

namespace platform {

namespace {

// "pid:start-time:" of this process: both stay the same across execve, and
// the start time tells a process from an earlier one of the same id.
std::string ProcessIdentity() {
  std::string identity = std::to_string(getpid()) + ":";
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The name in parentheses may hold blanks: the fields are counted after
  // its end. The start time is the 22nd field, the 20th after the name.
  size_t at = text.rfind(')');
  for (int field = 0; field < 20 && at != std::string::npos; ++field) at = text.find(' ', at + 1);
  if (at != std::string::npos) identity += text.substr(at + 1, text.find(' ', at + 1) - at - 1);
  return identity + ":";
}

}  // namespace

ProgramRestart::ProgramRestart(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) arguments_.emplace_back(argv[i] ? argv[i] : "");
  for (char** entry = environ; entry && *entry; ++entry) environment_.emplace_back(*entry);
}

int ProgramRestart::Restart(const char* mark, const std::string& value) const {
  const std::string prefix = std::string(mark) + "=";
  std::vector<std::string> environment;
  for (const std::string& entry : environment_)
    if (entry.compare(0, prefix.size(), prefix) != 0) environment.push_back(entry);
  environment.push_back(prefix + RestartMarkValue(value));
  std::vector<char*> argv, envp;
  for (const std::string& word : arguments_) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  execve("/proc/self/exe", argv.data(), envp.data());
  return errno;
}

std::string RestartMarkValue(const std::string& why) {
  return ProcessIdentity() + why;
}

std::optional<std::string> TakeRestartMark(const char* mark) {
  const char* value = std::getenv(mark);
  if (!value) return std::nullopt;
  const std::string kept = value;
  unsetenv(mark);
  const std::string identity = ProcessIdentity();
  if (kept.compare(0, identity.size(), identity) != 0) return std::nullopt;
  return kept.substr(identity.size());
}

}  // namespace platform
