#pragma once
// The program's profile as the graph-list document uses it: the mirror of
// the last saved parameter block and the editor commands the user confirmed
// on this machine. The program maps it to its settings file
// ("KOR Zedud/KORLOBE.ini"); tests keep it in memory.

#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace kor {

using ProfileStore = platform::SettingsStore;

// The pieces of a profile value that holds lines ended by 0x01 (the
// registry's way of keeping several lines in one value); text after the
// last 0x01 is no piece.
inline std::vector<std::string> ProfileLines(const std::string& value) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = value.find('\x01'); end != std::string::npos;
       start = end + 1, end = value.find('\x01', start)) {
    lines.push_back(value.substr(start, end - start));
  }
  return lines;
}

}  // namespace kor
