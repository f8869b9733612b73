#include "platform/ini_settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/text_lines.h"

namespace platform {
namespace {

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return std::string();
  size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

void AppendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | ((code >> 12) & 0x0F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Reads count hex digits at text[at]; false when they are not all there.
bool ReadHex(std::string_view text, size_t at, size_t count, unsigned long& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    value = value * 16 +
            (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return true;
}

// Section and value names as the Qt programs write them: characters other
// than letters, digits, '_', '-' and '.' as "%XX" or "%UXXXX", '/' as '\'
// ("[Solvix_H%20Config]", "%23INIWND=").
std::string DecodeIniName(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned long code = 0;
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'U' &&
        ReadHex(text, i + 2, 4, code)) {
      AppendUtf8(out, code);
      i += 5;
    } else if (text[i] == '%' && ReadHex(text, i + 1, 2, code)) {
      AppendUtf8(out, code);
      i += 2;
    } else {
      out += text[i] == '\\' ? '/' : text[i];
    }
  }
  return out;
}

// A value as the Qt programs write it: quoted where it holds ',', ';', '='
// or outer blanks, C escapes inside, a leading '@' doubled. Hand-written
// plain values read as they stand.
std::string DecodeIniValue(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') continue;
    if (c != '\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    const char e = text[++i];
    switch (e) {
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'v':
        out += '\v';
        break;
      case 'x': {
        unsigned long code = 0;
        size_t digits = 0;
        while (i + 1 + digits < text.size() && digits < 4 &&
               std::isxdigit(static_cast<unsigned char>(text[i + 1 + digits])))
          ++digits;
        if (digits > 0 && ReadHex(text, i + 1, digits, code)) AppendUtf8(out, code);
        i += digits;
        break;
      }
      default:
        out += e;
        break;  // '\\', '"', '\'', '?' and anything else: the character
    }
  }
  if (out.rfind("@@", 0) == 0) out.erase(0, 1);
  return out;
}

}  // namespace

std::string SettingsFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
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
  std::optional<std::string> found;
  // Values before the first section header belong to "General", as for QSettings.
  bool inSection = section == "General";
  ForEachLine(text, [&](std::string_view raw) {
    if (found) return;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') return;
    if (line.front() == '[' && line.back() == ']') {
      inSection = DecodeIniName(line.substr(1, line.size() - 2)) == section;
      return;
    }
    if (!inSection) return;
    size_t eq = line.find('=');
    if (eq == std::string::npos) return;
    if (DecodeIniName(Trim(std::string_view(line).substr(0, eq))) == name)
      found = DecodeIniValue(Trim(std::string_view(line).substr(eq + 1)));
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
