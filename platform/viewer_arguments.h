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
  // The toolkit's options and their values, in order, in the form the
  // toolkit reads them (platform/toolkit_options.h); the program's name is
  // not included.
  std::vector<std::string> toolkit;
  // The first file named; empty when there is none. Empty words are no
  // names.
  std::string file;
};

// words[0] is the program's name. The toolkit's options are those of
// platform/toolkit_options.h, wherever they stand before "--".
ViewerArguments SplitViewerArguments(const std::vector<std::string>& words);

}  // namespace platform
