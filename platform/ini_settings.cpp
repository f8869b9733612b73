/*
 * Finds each program's INI file under the user's configuration folder and reads single values from
 * it. ReadIniValue loads the whole file and hands the text to IniText, and ReadIniInt builds on
 * ReadIniValue.
 */
#include "platform/ini_settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/ini_text.h"
#include "platform/text_lines.h"

namespace platform {

std::string SettingsFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME is used; a relative one falls through to the home folder.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/KOR Zedud";
  std::string home;
  if (const char* value = std::getenv("HOME"); value && value[0]) {
    home = value;
  } else {
    // Without HOME the user's home comes from the password database; a
    // shared folder such as /tmp would let other users plant settings.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
      home = found->pw_dir;
  }
  // An empty or relative home, from either source, gives an empty folder, and SettingsFilePath
  // then returns an empty path.
  if (home.empty() || home[0] != '/') return {};
  return home + "/.config/KOR Zedud";
}

std::string SettingsFilePath(const std::string& profileKey) {
  const std::string folder = SettingsFolder();
  return folder.empty() ? std::string() : folder + "/" + profileKey + ".ini";
}

std::optional<std::string> ReadIniValue(const std::string& path, const std::string& section,
                                        const std::string& name) {
  std::string text;
  if (!ReadWholeFile(path, text)) return std::nullopt;
  return IniText(text).Get(section, name);
}

int ReadIniInt(const std::string& path, const std::string& section, const std::string& name,
               int defaultValue) {
  auto value = ReadIniValue(path, section, name);
  if (!value || value->empty()) return defaultValue;
  char* end = nullptr;
  // strtol skips leading blanks and stops at the first non-digit, so "12px" reads as 12. Only a
  // value with no leading digits gives the default.
  long v = std::strtol(value->c_str(), &end, 10);
  if (end == value->c_str()) return defaultValue;
  return static_cast<int>(v);
}

}  // namespace platform
