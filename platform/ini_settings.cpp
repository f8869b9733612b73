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

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Section and value names as the Qt programs write them: characters other
// than letters, digits, '_', '-' and '.' become "%XX" ("Solvix_H%20Config").
std::string DecodeName(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '%' && i + 2 < name.size() && HexDigit(name[i + 1]) >= 0 &&
        HexDigit(name[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(name[i + 1]) * 16 + HexDigit(name[i + 2]));
      i += 2;
    } else {
      out += name[i];
    }
  }
  return out;
}

// A value the Qt programs had to quote (blanks at its ends, ';', ',' or
// '='): the text inside the quotes with \" and \\ undone.
std::string Unquote(const std::string& value) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return value;
  std::string out;
  for (size_t i = 1; i + 1 < value.size(); ++i) {
    if (value[i] == '\\' && i + 2 < value.size()) ++i;
    out += value[i];
  }
  return out;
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
      inSection = DecodeName(line.substr(1, line.size() - 2)) == section;
      return;
    }
    if (!inSection) return;
    size_t eq = line.find('=');
    if (eq == std::string::npos) return;
    if (DecodeName(Trim(std::string_view(line).substr(0, eq))) == name)
      found = Unquote(Trim(std::string_view(line).substr(eq + 1)));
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
