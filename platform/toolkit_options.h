#pragma once
// The toolkit's own options on a program's command line, wherever they
// stand: Qt's application, platform and X connection options, written with
// '-' or "--". The programs take them out before they read their own
// switches and file, and hand them on in the form the toolkit reads, so that
// the display check and the toolkit read the same words.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ToolkitOption {
  // How many words of the command line the option takes (1 or 2).
  size_t length = 1;
  // The words the toolkit gets for it: "-platform", "wayland" for
  // "--platform=wayland".
  std::vector<std::string> words;
};

// The toolkit's option that starts at words[index]; nothing when that word
// is none. "-platform", "-platformpluginpath", "-platformtheme", "-plugin",
// "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-geometry",
// "-title", "-icon", "-session", "-display", "-name" and "-visual" take the
// next word as their value (also when it starts with '-'; none when the
// words end), or carry it after '=' ("--display=:1"); "-style" and
// "-stylesheet" take the next word too; "-style=", "-stylesheet=" and
// "-qmljsdebugger=" are handed on as they stand; "-reverse",
// "-testability", "-widgetcount", "-qdevel", "-qdebug", "-nograb",
// "-dograb" and "-qmljsdebugger" take no value.
std::optional<ToolkitOption> ToolkitOptionAt(const std::vector<std::string>& words, size_t index);

// A command line's words split into the toolkit's options and the
// program's own words. "--" ends the toolkit's options and the program's
// switches: it is dropped, and every word after it is the program's, a name
// as it stands ("-- -display" names a file "-display").
struct SplitWords {
  // The toolkit's options and their values, in order, in the form the
  // toolkit reads them.
  std::vector<std::string> toolkit;
  // The other words, in order.
  std::vector<std::string> own;
  // own[0, switchesEnd) stood before "--" (all of them when there is none).
  size_t switchesEnd = 0;
};

// words[first...] are split; the words before first (the program's name)
// are left out.
SplitWords SplitToolkitOptions(const std::vector<std::string>& words, size_t first);

}  // namespace platform
