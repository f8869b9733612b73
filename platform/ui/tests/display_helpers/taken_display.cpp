/*
 * Claims a free X display for the helper displays the way an X server does: a lock file
 * /tmp/.X<n>-lock made exclusively and holding the process id, then a listening socket at
 * /tmp/.X11-unix/X<n>, both removed by the destructor. The signal setup sets a flag that Ending
 * reports, so the helpers' loops end, and Say appends status lines for the test to read.
 */
#include "taken_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace display_helpers {

namespace {

// Written by the signal handler; sig_atomic_t is the type the standard lets a handler write.
volatile sig_atomic_t g_ending = 0;

void End(int) {
  g_ending = 1;
}

std::string LockPath(int number) {
  return "/tmp/.X" + std::to_string(number) + "-lock";
}

}  // namespace

// ":61234.0" gives "61234", the text after ':' up to any '.', so the path is
// "/tmp/.X11-unix/X61234"; with no ':' the search gives npos, npos + 1 is 0, and the whole string
// is used.
std::string DisplaySocketPath(const std::string& display) {
  std::string number = display.substr(display.find(':') + 1);
  number = number.substr(0, number.find('.'));
  return "/tmp/.X11-unix/X" + number;
}

TakenDisplay::TakenDisplay() {
  // Sticky and writable by all, as the X socket folder is; an existing folder makes this fail
  // harmlessly.
  mkdir("/tmp/.X11-unix", 01777);
  std::srand(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(getpid()));
  for (int attempt = 0; attempt < 50; ++attempt) {
    // Numbers 60000 to 64999; O_EXCL makes the open fail when the lock already exists, so no two
    // helpers get one number.
    const int number = 60000 + std::rand() % 5000;
    const int lock = open(LockPath(number).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
    if (lock < 0) continue;
    char pid[16];
    // The process id right-aligned in ten characters and a newline, eleven bytes.
    const int length = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
    (void)!write(lock, pid, static_cast<size_t>(length));
    close(lock);
    const std::string path = DisplaySocketPath(":" + std::to_string(number));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listening >= 0 &&
        bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(listening, 64) == 0) {
      number_ = number;
      socket_ = listening;
      return;
    }
    if (listening >= 0) close(listening);
    // On a failed socket, the lock is dropped and another number tried; after 50 tries the process
    // exits with 1.
    unlink(LockPath(number).c_str());
  }
  std::fprintf(stderr, "no free display number\n");
  std::exit(1);
}

TakenDisplay::~TakenDisplay() {
  close(socket_);
  unlink(DisplaySocketPath(name()).c_str());
  unlink(LockPath(number_).c_str());
}

void EndOnSignalsOrAfter(int seconds) {
  struct sigaction action {};
  action.sa_handler = End;
  sigemptyset(&action.sa_mask);
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGALRM}) sigaction(number, &action, nullptr);
  // Writing to a closed peer then fails with an error that Pass turns into false, instead of
  // ending the process.
  signal(SIGPIPE, SIG_IGN);
  // SIGALRM goes to End like the others, so the loops stop after the given seconds.
  alarm(static_cast<unsigned>(seconds));
}

bool Ending() {
  return g_ending != 0;
}

void Say(const std::string& statusFile, const std::string& line) {
  // O_APPEND adds each line at the end; the file is opened per line, and a failed open drops the
  // line.
  const int file = open(statusFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (file < 0) return;
  const std::string text = line + "\n";
  (void)!write(file, text.data(), text.size());
  close(file);
}

}  // namespace display_helpers
