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

}  // namespace platform
