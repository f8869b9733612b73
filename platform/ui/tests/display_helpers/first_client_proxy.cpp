// A display that serves its first client and refuses every later one, as a
// display that lets one connection through and no second (or goes away
// after the first): the first connection is passed on to a real X server,
// every later one is closed as soon as it is accepted.
// Usage: first_client_proxy SERVER-DISPLAY STATUS-FILE
// STATUS-FILE gets the proxy's display name (":n") once it listens, then
// "passed" for the first client and "refused" for each later one. Ends at
// SIGTERM or after ten minutes.

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "taken_display.h"

namespace {

int ConnectTo(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (server >= 0 && connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    return server;
  if (server >= 0) close(server);
  return -1;
}

// Moves what one side has sent to the other; false once it has closed.
bool Pass(int from, int to) {
  char buffer[65536];
  const ssize_t got = read(from, buffer, sizeof buffer);
  if (got <= 0) return false;
  for (ssize_t sent = 0; sent < got;) {
    const ssize_t now = write(to, buffer + sent, static_cast<size_t>(got - sent));
    if (now <= 0) return false;
    sent += now;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: first_client_proxy SERVER-DISPLAY STATUS-FILE\n");
    return 2;
  }
  const std::string serverPath = display_helpers::DisplaySocketPath(argv[1]);
  display_helpers::EndOnSignalsOrAfter(600);
  const display_helpers::TakenDisplay display;
  display_helpers::Say(argv[2], display.name());
  bool served = false;
  int client = -1, server = -1;
  while (!display_helpers::Ending()) {
    pollfd fds[3] = {{display.listening(), POLLIN, 0}, {client, POLLIN, 0}, {server, POLLIN, 0}};
    if (poll(fds, 3, 200) <= 0) continue;
    if (fds[0].revents & POLLIN) {
      const int accepted = accept4(display.listening(), nullptr, nullptr, SOCK_CLOEXEC);
      if (accepted >= 0 && !served) {
        served = true;
        client = accepted;
        server = ConnectTo(serverPath);
        display_helpers::Say(argv[2], server >= 0 ? "passed" : "no server");
      } else if (accepted >= 0) {
        close(accepted);
        display_helpers::Say(argv[2], "refused");
      }
    }
    const bool clientEnded =
        (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !Pass(client, server);
    const bool serverEnded =
        (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) && !Pass(server, client);
    if (client >= 0 && (clientEnded || serverEnded || server < 0)) {
      close(client);
      if (server >= 0) close(server);
      client = server = -1;
    }
  }
  if (client >= 0) close(client);
  if (server >= 0) close(server);
  return 0;
}
