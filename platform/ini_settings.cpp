#include "platform/ini_settings.h"

#include <cstdlib>

#include "platform/text_lines.h"

namespace platform {
namespace {

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return std::string();
  size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

}  // namespace

std::string SettingsFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && home[0] ? home : "/tmp") + "/.config";
  }
  return base + "/KOR Zedud";
}

std::string SettingsFilePath(const std::string& profileKey) {
  return SettingsFolder() + "/" + profileKey + ".ini";
}

std::optional<std::string> ReadIniValue(const std::string& path, const std::string& section,
                                        const std::string& name) {
  std::string text;
  if (!ReadWholeFile(path, text)) return std::nullopt;
  std::optional<std::string> found;
  bool inSection = false;
  ForEachLine(text, [&](std::string_view raw) {
    if (found) return;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') return;
    if (line.front() == '[' && line.back() == ']') {
      inSection = line.substr(1, line.size() - 2) == section;
      return;
    }
    if (!inSection) return;
    size_t eq = line.find('=');
    if (eq == std::string::npos) return;
    if (Trim(std::string_view(line).substr(0, eq)) == name)
      found = Trim(std::string_view(line).substr(eq + 1));
  });
  return found;
}

int ReadIniInt(const std::string& path, const std::string& section, const std::string& name,
               int defaultValue) {
  auto value = ReadIniValue(path, section, name);
  if (!value || value->empty()) return defaultValue;
  char* end = nullptr;
  long v = std::strtol(value->c_str(), &end, 10);
  if (end == value->c_str()) return defaultValue;
  return static_cast<int>(v);
}

}  // namespace platform
