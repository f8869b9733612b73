#pragma once
// An X display number of a test's own, taken as X servers take theirs: the
// lock file /tmp/.X<n>-lock made exclusively, then the socket
// /tmp/.X11-unix/X<n> bound and listening. Both go when the object goes.
// The helper ends by itself after a while, or at SIGTERM, SIGINT, SIGHUP.

#include <string>

namespace display_helpers {

class TakenDisplay {
 public:
  // Tries numbers from a random start until one is free; exits the process
  // with a message when none can be had.
  TakenDisplay();
  ~TakenDisplay();
  TakenDisplay(const TakenDisplay&) = delete;
  TakenDisplay& operator=(const TakenDisplay&) = delete;
  std::string name() const { return ":" + std::to_string(number_); }
  int listening() const { return socket_; }

 private:
  int number_ = -1;
  int socket_ = -1;
};

// The socket path of display ":n" (or "n").
std::string DisplaySocketPath(const std::string& display);

// Ends the helper's wait: SIGTERM, SIGINT, SIGHUP set it, and so does the
// time limit (seconds from now).
void EndOnSignalsOrAfter(int seconds);
bool Ending();

// Appends one line to the status file the test reads (written whole).
void Say(const std::string& statusFile, const std::string& line);

}  // namespace display_helpers
