// A display that accepts every connection and never answers, as a frozen X
// server or an `ssh -X` forwarding whose link has stalled.
// Usage: silent_display STATUS-FILE
// STATUS-FILE gets the display's name (":n") once it listens, then one line
// "connection" per client accepted. Ends at SIGTERM or after ten minutes.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "taken_display.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: silent_display STATUS-FILE\n");
    return 2;
  }
  display_helpers::EndOnSignalsOrAfter(600);
  const display_helpers::TakenDisplay display;
  display_helpers::Say(argv[1], display.name());
  std::vector<int> clients;  // held open, never read
  while (!display_helpers::Ending()) {
    pollfd waiting{display.listening(), POLLIN, 0};
    if (poll(&waiting, 1, 200) <= 0) continue;
    const int client = accept4(display.listening(), nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    clients.push_back(client);
    display_helpers::Say(argv[1], "connection");
  }
  for (int client : clients) close(client);
  return 0;
}
