// Loaded into a program (LD_PRELOAD) to give each of its X connections
// after the first the order of events a busy machine can give it with a
// display that refuses a second client (first_client_proxy): the program's
// wait for the connection to take its first request ends with the socket
// writable, and by the time it writes the display has closed the socket.
// The first wait on such a connection is held until the display has hung
// up, and then reports the socket writable only. Without the hold that
// order is a race the program nearly always wins.
// The first connection (the program's display check) passes as it is;
// HOLD_FROM_X_CONNECTION=0 holds it too, for a display that closes every
// connection.

#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace {

std::atomic<int> g_xConnections{0};

int FirstHeldConnection() {
  const char* from = std::getenv("HOLD_FROM_X_CONNECTION");
  return from && *from ? std::atoi(from) : 1;
}
// The connection whose first wait is held; -1: none.
std::atomic<int> g_held{-1};

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// A local X display's socket: /tmp/.X11-unix/X<n>, as a path or in the
// abstract namespace (a leading zero byte).
bool IsXDisplaySocket(const sockaddr* address, socklen_t length) {
  if (!address || address->sa_family != AF_UNIX) return false;
  const auto* local = reinterpret_cast<const sockaddr_un*>(address);
  const size_t pathBytes =
      length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
  const std::string_view path(local->sun_path, std::min(pathBytes, sizeof local->sun_path));
  return path.find("/.X11-unix/X") != std::string_view::npos;
}

using Poll = int (*)(pollfd*, nfds_t, int);

// Waits (at most two minutes) until the other end of fd has closed.
void WaitForHangUp(Poll realPoll, int fd) {
  pollfd watch{fd, POLLRDHUP, 0};
  for (int left = 120; left > 0; --left)
    if (realPoll(&watch, 1, 1000) > 0 && (watch.revents & (POLLHUP | POLLRDHUP | POLLERR))) return;
}

}  // namespace

extern "C" int connect(int fd, const sockaddr* address, socklen_t length) {
  static const auto real = Next<int (*)(int, const sockaddr*, socklen_t)>("connect");
  const int result = real(fd, address, length);
  if (result == 0 && IsXDisplaySocket(address, length) &&
      g_xConnections.fetch_add(1) >= FirstHeldConnection())
    g_held = fd;
  return result;
}

extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
  static const auto real = Next<Poll>("poll");
  if (count == 1 && (fds[0].events & POLLOUT)) {
    int held = fds[0].fd;
    if (g_held.compare_exchange_strong(held, -1)) {
      WaitForHangUp(real, fds[0].fd);
      fds[0].revents = POLLOUT;
      return 1;
    }
  }
  return real(fds, count, timeout);
}
