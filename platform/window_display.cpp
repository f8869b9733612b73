#include "platform/window_display.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// The X library the toolkit's own X platform uses, loaded only to try the
// connection: no build-time dependency, and without it there is no X window
// either.
struct XcbConnection;
using XcbConnect = XcbConnection* (*)(const char* name, int* screen);
using XcbHasError = int (*)(XcbConnection*);
using XcbDisconnect = void (*)(XcbConnection*);

std::string XDisplayProblem() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !display[0]) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && wayland[0])
      return "DISPLAY is not set, and WAYLAND_DISPLAY alone is not enough: windows are shown "
             "through X only";
    return "DISPLAY is not set";
  }
  void* library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!library) return "the X library libxcb.so.1 cannot be loaded";
  auto connect = reinterpret_cast<XcbConnect>(dlsym(library, "xcb_connect"));
  auto hasError = reinterpret_cast<XcbHasError>(dlsym(library, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<XcbDisconnect>(dlsym(library, "xcb_disconnect"));
  std::string problem;
  if (!connect || !hasError || !disconnect) {
    problem = "the X library libxcb.so.1 cannot be used";
  } else {
    // A failed connection is an object too, and is let go the same way.
    XcbConnection* connection = connect(display, nullptr);
    if (!connection || hasError(connection))
      problem = std::string("cannot open display ") + display;
    if (connection) disconnect(connection);
  }
  dlclose(library);
  return problem;
}

}  // namespace

std::string WindowDisplayProblem() {
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  const std::string_view list = chosen ? chosen : "";
  if (list.empty()) return XDisplayProblem();
  // "name[:options]" entries separated by ';', tried in turn; the build has
  // no Wayland platform, so Wayland entries are passed over.
  bool wayland = false;
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view entry = list.substr(start, end - start);
    const std::string_view name = entry.substr(0, entry.find(':'));
    start = end + 1;
    if (name.empty()) continue;
    if (name.substr(0, 7) == "wayland") {
      wayland = true;
      continue;
    }
    if (name == "xcb") return XDisplayProblem();
    return {};
  }
  if (wayland) return "QT_QPA_PLATFORM asks for Wayland, and windows are shown through X only";
  return XDisplayProblem();
}

}  // namespace platform
