#include "platform/window_display.h"

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The value of the last "-option VALUE" (or "--option VALUE") among the
// words, as the toolkit reads them; empty when not given.
std::string LastOption(const std::vector<std::string>& words, std::string_view option) {
  std::string value;
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    std::string_view word(words[i]);
    if (word.starts_with("--")) word.remove_prefix(1);
    if (word == option) value = words[++i];
  }
  return value;
}

struct PlatformChoice {
  // "xcb" for X (also when none is named), "wayland" when only Wayland
  // entries are named, else the first other entry's name.
  std::string name;
  // What named it: "-platform" or "QT_QPA_PLATFORM".
  std::string namedBy;
};

// The window platform the toolkit will try.
PlatformChoice ChosenPlatform(const std::vector<std::string>& toolkitArguments) {
  PlatformChoice choice{"xcb", "-platform"};
  std::string list = LastOption(toolkitArguments, choice.namedBy);
  if (list.empty()) {
    choice.namedBy = "QT_QPA_PLATFORM";
    list = Environment("QT_QPA_PLATFORM");
  }
  // "name[:options]" entries separated by ';', tried in turn; the build has
  // no Wayland platform, so Wayland entries are passed over.
  bool wayland = false;
  const std::string_view entries(list);
  for (size_t start = 0; start <= entries.size();) {
    size_t end = entries.find(';', start);
    if (end == std::string_view::npos) end = entries.size();
    const std::string_view entry = entries.substr(start, end - start);
    const std::string_view name = entry.substr(0, entry.find(':'));
    start = end + 1;
    if (name.empty()) continue;
    if (name.starts_with("wayland")) {
      wayland = true;
      continue;
    }
    choice.name = name;
    return choice;
  }
  if (wayland) choice.name = "wayland";
  return choice;
}

// The X display the toolkit will connect to; empty when none is named.
std::string ChosenXDisplay(const std::vector<std::string>& toolkitArguments) {
  const std::string named = LastOption(toolkitArguments, "-display");
  return named.empty() ? Environment("DISPLAY") : named;
}

std::string NoXDisplayProblem() {
  if (!Environment("WAYLAND_DISPLAY").empty())
    return "DISPLAY is not set, and WAYLAND_DISPLAY alone is not enough: windows are shown "
           "through X only";
  return "DISPLAY is not set";
}

std::string WaylandProblem(const PlatformChoice& platform) {
  return platform.namedBy + " asks for Wayland, and windows are shown through X only";
}

}  // namespace

DisplayCheck CheckWindowDisplay(const std::vector<std::string>& toolkitArguments,
                                std::chrono::milliseconds limit) {
  const PlatformChoice platform = ChosenPlatform(toolkitArguments);
  if (platform.name == "wayland") return {WaylandProblem(platform), 0};
  if (platform.name != "xcb") return {};
  const std::string display = ChosenXDisplay(toolkitArguments);
  if (display.empty()) return {NoXDisplayProblem(), 0};
  return CheckXDisplay(display, limit);
}

std::string UnopenedDisplayProblem(const std::vector<std::string>& toolkitArguments) {
  const PlatformChoice platform = ChosenPlatform(toolkitArguments);
  if (platform.name == "wayland") return WaylandProblem(platform);
  if (platform.name != "xcb") return "the window platform " + platform.name + " cannot start";
  const std::string display = ChosenXDisplay(toolkitArguments);
  return display.empty() ? NoXDisplayProblem() : "cannot open display " + display;
}

}  // namespace platform
