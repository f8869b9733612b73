/*
 * CheckWindowDisplay and UnopenedDisplayProblem are tested against display numbers that no X
 * server holds, so every check that reaches X reports that it cannot open the display. Each case
 * sets DISPLAY and QT_QPA_PLATFORM and passes the toolkit's words, and the expected text shows
 * which display or platform won. SavedVariable puts the environment back when the test ends.
 */
#include "platform/window_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// A display number whose socket and lock no X server has made.
std::string UnheldDisplay(int from) {
  // Walks up from `from` past each number whose socket or lock file exists; from 987, with only
  // X987's socket present, the result is ":988".
  int number = from;
  while (access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0 ||
         access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0)
    ++number;
  return ":" + std::to_string(number);
}

// Takes the variable's value at construction and, in the destructor, restores it or unsets it
// again, so the test leaves the environment as it found it, even after failed expectations.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) value_ = value;
  }
  ~SavedVariable() { value_ ? setenv(name_, value_->c_str(), 1) : unsetenv(name_); }
  void Set(const char* value) const { value ? setenv(name_, value, 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

// The check asks what the toolkit will use: its own options on the command
// line win over the environment, the last one given counts, "--" as "-".
TEST(WindowDisplay, CheckFollowsTheToolkitsOptionsOverTheEnvironment) {
  const std::string first = UnheldDisplay(987);
  // Starting one past the first number gives two distinct unheld displays, so the expected text
  // tells which one the check chose.
  const std::string second = UnheldDisplay(std::stoi(first.substr(1)) + 1);
  const std::string firstRefused = "cannot open display " + first;
  const std::string secondRefused = "cannot open display " + second;
  const std::string waylandByOption =
      "-platform asks for Wayland, and windows are shown through X only";
  struct Case {
    const char* display;   // DISPLAY; null: unset
    const char* platform;  // QT_QPA_PLATFORM; null: unset
    std::vector<std::string> arguments;
    std::string problem;
  };
  const Case cases[] = {
      {first.c_str(), nullptr, {}, firstRefused},
      {first.c_str(), nullptr, {"-display", second}, secondRefused},
      {first.c_str(), nullptr, {"--display", second}, secondRefused},
      {nullptr, nullptr, {"-display", second}, secondRefused},
      {nullptr, nullptr, {"-display", first, "-display", second}, secondRefused},
      {first.c_str(), nullptr, {"a.soc"}, firstRefused},
      {first.c_str(), nullptr, {"-platform", "wayland"}, waylandByOption},
      {first.c_str(), "offscreen", {"-platform", "wayland"}, waylandByOption},
      {first.c_str(), nullptr, {"--platform", "wayland-egl;wayland"}, waylandByOption},
      {first.c_str(),
       "wayland",
       {},
       "QT_QPA_PLATFORM asks for Wayland, and windows are shown "
       "through X only"},
      {first.c_str(), "wayland", {"-platform", "xcb"}, firstRefused},
      {first.c_str(), nullptr, {"-platform", "offscreen"}, ""},
      {first.c_str(), "xcb", {"-platform", "wayland;xcb"}, firstRefused},
      {nullptr, nullptr, {"-platform", "xcb"}, "DISPLAY is not set"},
  };
  const SavedVariable display("DISPLAY"), platform("QT_QPA_PLATFORM"), wayland("WAYLAND_DISPLAY");
  // WAYLAND_DISPLAY stays unset for every case and is restored with the other two at the end.
  wayland.Set(nullptr);
  for (const Case& c : cases) {
    std::string trace =
        std::string(c.display ? c.display : "-") + " " + (c.platform ? c.platform : "-");
    for (const std::string& word : c.arguments) trace += " " + word;
    SCOPED_TRACE(trace);
    display.Set(c.display);
    platform.Set(c.platform);
    const DisplayCheck check = CheckWindowDisplay(c.arguments);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(check.signal, 0);
    // Only cases with a problem compare UnopenedDisplayProblem, which must give the same text.
    if (!c.problem.empty()) {
      EXPECT_EQ(UnopenedDisplayProblem(c.arguments), c.problem);
    }
  }
}

}  // namespace
}  // namespace platform
