#pragma once
// The command line of a viewer (Ornavux, KORLOBE, KORPLOT), split before
// the toolkit sees it: the toolkit's own options with their values go to
// it, every other argument names a file - also one that starts with '-'
// ("-a.soc"). After "--" every argument is a file, so a file named like
// an option ("-reverse") is given as "-- -reverse".

#include <string>
#include <vector>

namespace platform {

struct ViewerArguments {
  // Indexes of the toolkit's options and their values, in order (the
  // program's name, index 0, not included).
  std::vector<size_t> toolkit;
  // The first file named; empty when there is none. Empty words are no
  // names.
  std::string file;
};

// words[0] is the program's name. The toolkit's options are Qt's (its
// application, platform and X connection options), written with '-' or
// "--": "-platform", "-platformpluginpath", "-platformtheme", "-plugin",
// "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-geometry",
// "-title", "-icon", "-session", "-style", "-stylesheet", "-display",
// "-name" and "-visual" take the next word as their value (also when it
// starts with '-'); "-reverse", "-testability", "-widgetcount", "-qdevel",
// "-qdebug", "-nograb", "-dograb" and "-qmljsdebugger" take none;
// "-style=", "-stylesheet=" and "-qmljsdebugger=" carry theirs.
ViewerArguments SplitViewerArguments(const std::vector<std::string>& words);

}  // namespace platform
