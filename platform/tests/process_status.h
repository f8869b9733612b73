// What the system tells of a process a test started (/proc): its first
// child and its signal masks, read by tests that wait for a state of it.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace kor::test {

// The first child of pid's main thread, as a shell or a wrapper starts it
// (0: none yet).
inline pid_t FirstChildOf(pid_t pid) {
  const std::string path =
      "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
  std::FILE* list = std::fopen(path.c_str(), "r");
  if (!list) return 0;
  int child = 0;
  if (std::fscanf(list, "%d", &child) != 1) child = 0;
  std::fclose(list);
  return child;
}

// True when the mask of pid's status line field ("SigBlk" of its main
// thread, "SigIgn", ...) holds signal number.
inline bool StatusMaskHas(pid_t pid, const std::string& field, int number) {
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  std::FILE* status = std::fopen(path.c_str(), "r");
  if (!status) return false;
  const std::string format = field + ": %llx";
  char line[256];
  unsigned long long mask = 0;
  bool found = false;
  while (!found && std::fgets(line, sizeof line, status))
    found = std::sscanf(line, format.c_str(), &mask) == 1;
  std::fclose(status);
  return found && (mask >> (number - 1) & 1) != 0;
}

}  // namespace kor::test
