#pragma once
// The program's profile as the graph-list document uses it: the mirror of
// the last saved parameter block and the editor commands the user confirmed
// on this machine. The program maps it to its settings file
// ("KOR Zedud/KORLOBE.ini"); tests keep it in memory.

#include <optional>
#include <string>

class ProfileStore {
 public:
  virtual ~ProfileStore() = default;
  virtual std::optional<std::string> ReadString(const std::string& section,
                                                const std::string& entry) const = 0;
  virtual bool WriteString(const std::string& section, const std::string& entry,
                           const std::string& value) = 0;
};
