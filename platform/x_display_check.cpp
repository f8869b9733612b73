#include "platform/x_display_check.h"

#include <dlfcn.h>
#include <pthread.h>

#include <condition_variable>
#include <csignal>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/stop_requests.h"
#include "platform/termination_signal_set.h"

namespace platform {

namespace {

// The X library the toolkit's own X platform uses, loaded only to try the
// connection: no build-time dependency, and without it there is no X window
// either.
struct XcbConnection;
struct XcbCalls {
  XcbConnection* (*connect)(const char* name, int* screen);
  int (*hasError)(XcbConnection*);
  void (*disconnect)(XcbConnection*);
};

// libxcb's XCB_CONN_CLOSED_INVALID_SCREEN: the server has no such screen.
constexpr int kNoSuchScreen = 6;

template <typename Function>
void Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
}

// The connection made, or why none was; a failed connection is an object
// too, and is let go at once.
struct Connection {
  XcbConnection* connection = nullptr;
  std::string problem;
};

void LetGo(const XcbCalls& xcb, Connection& made) {
  if (!made.connection) return;
  xcb.disconnect(made.connection);
  made.connection = nullptr;
}

Connection Connect(const XcbCalls& xcb, const std::string& display) {
  int screen = 0;
  Connection made;
  made.connection = xcb.connect(display.c_str(), &screen);
  const int error = made.connection ? xcb.hasError(made.connection) : -1;
  if (error == kNoSuchScreen)
    made.problem =
        "cannot open display " + display + ": the server has no screen " + std::to_string(screen);
  else if (error != 0)
    made.problem = "cannot open display " + display;
  if (error != 0) LetGo(xcb, made);
  return made;
}

// Shared by the waiting thread and the connecting one: the one that lets go
// last frees it.
struct Attempt {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;       // guarded by mutex
  bool abandoned = false;  // guarded by mutex: nobody takes the connection
  Connection made;         // guarded by mutex
};

// The last check's good connection, held until the toolkit has its own: a
// server that resets when its last client leaves (a bare Xvfb, an xinit
// session) would otherwise reset between the two and drop the toolkit's
// connection being made. Start-up only: one thread.
struct HeldConnection {
  void* library = nullptr;
  XcbCalls xcb{};
  XcbConnection* connection = nullptr;
};
HeldConnection g_held;

// How often the wait looks for a termination signal.
constexpr auto kSignalSlice = std::chrono::milliseconds(5);

}  // namespace

DisplayCheck CheckXDisplay(const std::string& display, std::chrono::milliseconds limit) {
  void* library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!library) return {"the X library libxcb.so.1 cannot be loaded", 0};
  XcbCalls xcb{};
  Find(library, "xcb_connect", xcb.connect);
  Find(library, "xcb_connection_has_error", xcb.hasError);
  Find(library, "xcb_disconnect", xcb.disconnect);
  if (!xcb.connect || !xcb.hasError || !xcb.disconnect) {
    dlclose(library);
    return {"the X library libxcb.so.1 cannot be used", 0};
  }

  auto attempt = std::make_shared<Attempt>();
  std::thread connecting([attempt, xcb, display] {
    // A display that closes the connection before the first request makes
    // that write fail: with SIGPIPE blocked on this thread it fails as a
    // write (a failed check) instead of ending the process, and the signal
    // it raised goes with the thread.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
    Connection made = Connect(xcb, display);
    std::lock_guard<std::mutex> lock(attempt->mutex);
    // The check gave up on it (a signal, no answer in time): the connection
    // made after all is let go here.
    if (attempt->abandoned) LetGo(xcb, made);
    attempt->made = std::move(made);
    attempt->done = true;
    attempt->ended.notify_all();
  });

  const auto deadline = std::chrono::steady_clock::now() + limit;
  const sigset_t& signals = TerminationSignalSet();
  DisplayCheck check;
  std::unique_lock<std::mutex> lock(attempt->mutex);
  for (;;) {
    if (attempt->ended.wait_for(lock, kSignalSlice, [&] { return attempt->done; })) {
      check.problem = attempt->made.problem;
      XcbConnection* connection = attempt->made.connection;
      lock.unlock();
      connecting.join();
      LetGoOfDisplayCheck();
      if (connection)
        g_held = {library, xcb, connection};
      else
        dlclose(library);
      return check;
    }
    const timespec now{0, 0};
    const int signal = sigtimedwait(&signals, nullptr, &now);
    if (signal > 0) {
      // A request to end: counted where the program's other signals are.
      ProgramStopRequests().Take(StopRequests::Clock::now());
      check.signal = signal;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      check.problem = display + ": the display does not answer";
      break;
    }
  }
  // The connection may never return: its thread is left, to let go of one
  // it makes after all (the lock has been held since the wait found it not
  // done), and the library under it stays loaded.
  attempt->abandoned = true;
  lock.unlock();
  connecting.detach();
  return check;
}

void LetGoOfDisplayCheck() {
  if (!g_held.connection) return;
  g_held.xcb.disconnect(g_held.connection);
  dlclose(g_held.library);
  g_held = {};
}

}  // namespace platform
