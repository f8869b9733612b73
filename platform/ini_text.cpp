/*
 * Splits settings text into lines and edits them in place, with coders for names and values in the
 * form QSettings writes. Get, Set and Remove all go through Find, which scans every line on each
 * call and tracks the current section from header lines. Names compare after decoding, so "%20" in
 * a file matches a space in a request.
 */
#include "platform/ini_text.h"

#include <cctype>

namespace platform {
namespace {

// Strips only spaces and tabs from both ends; a text made of nothing else gives an empty string.
std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return std::string();
  size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

// Covers code points up to 0xFFFF, which is all that ReadHex's at most four digits can give; 0xE9
// becomes the two bytes C3 A9.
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

// Key characters that stand as they are in a name.
bool IsPlainNameCharacter(unsigned long code) {
  return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
         (code >= '0' && code <= '9') || code == '_' || code == '-' || code == '.';
}

// The next character of UTF-8 text at i (a byte that starts no sequence
// stands for itself).
unsigned long NextCodePoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char first = byte(i);
  // The lead byte sets how many continuation bytes follow. A sequence that would run past the end,
  // or a following byte without 10 in its top bits, falls back to the single byte, so i advances
  // by at least one each call.
  size_t extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
  if (i + extra >= text.size()) extra = 0;
  // The mask keeps the payload bits of the lead byte: 0x1F for two-byte, 0x0F for three-byte and
  // 0x07 for four-byte sequences.
  unsigned long code = extra == 0 ? first : first & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      extra = 0;
      code = first;
      break;
    }
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return code;
}

const char kHexDigits[] = "0123456789ABCDEF";

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Lower-case digits with no leading zeros: 0x1F gives "1f", and 0 gives "0".
std::string Hex(unsigned long code) {
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789abcdef"[code % 16]);
    code /= 16;
  } while (code != 0);
  return digits;
}

// The section a header line opens, nullopt for any other line.
std::optional<std::string> HeaderOf(const std::string& raw) {
  const std::string line = Trim(raw);
  // Any trimmed line wrapped in brackets is a header; "[]" names the empty section.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return DecodeIniName(std::string_view(line).substr(1, line.size() - 2));
}

}  // namespace

// Section and value names as the Qt programs write them: characters other
// than letters, digits, '_', '-' and '.' as "%XX" or "%UXXXX", '/' as '\'
// ("[Solvix_H%20Config]", "%23INIWND=").
std::string DecodeIniName(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned long code = 0;
    // "%U" is tried first and needs four hex digits. A '%' that starts neither form, such as "%2"
    // at the end of the text, is copied as it stands.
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
    // Every unescaped double quote is dropped wherever it stands, so a quoted value and a plain
    // one read alike. A lone backslash at the end is kept.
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
        // Takes up to four hex digits after \x, so \x41 gives 'A'. A \x with no digit adds
        // nothing, and reading goes on after the x.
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
  // Only a doubled '@' at the start loses one character; a single leading '@' stays.
  if (out.rfind("@@", 0) == 0) out.erase(0, 1);
  return out;
}

std::string EncodeIniName(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    const unsigned long code = NextCodePoint(name, i);
    if (code == '/') {
      out += '\\';
    } else if (IsPlainNameCharacter(code)) {
      out += static_cast<char>(code);
    } else if (code <= 0xFF) {
      out += '%';
      out += kHexDigits[code / 16];
      out += kHexDigits[code % 16];
    } else {
      out += "%U";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(code >> shift) & 0xF];
    }
  }
  return out;
}

std::string EncodeIniValue(std::string_view value) {
  // A text starting with '@' would read as a typed value.
  std::string text =
      value.size() > 0 && value[0] == '@' ? "@" + std::string(value) : std::string(value);
  std::string out;
  bool quote = false;
  // After a \x escape the reader would take a following hex digit as part of the number. Such
  // digits are therefore escaped too, and the flag stays on through a run of them: byte 01
  // followed by "ab" gives \x1\x61\x62.
  bool escapeNextIfHexDigit = false;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ';' || c == ',' || c == '=') quote = true;
    if (escapeNextIfHexDigit && std::isxdigit(byte)) {
      out += "\\x" + Hex(byte);
      continue;
    }
    escapeNextIfHexDigit = false;
    switch (c) {
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\v':
        out += "\\v";
        break;
      case '"':
      case '\\':
        out += '\\';
        out += c;
        break;
      default:
        if (byte <= 0x1F) {
          out += "\\x" + Hex(byte);
          escapeNextIfHexDigit = true;
        } else {
          out += c;
        }
    }
  }
  // Quoting is decided on the raw characters for ';', ',' and '=', but on the escaped text for
  // blanks. Tabs are already \t by then, so only spaces at either end force quotes.
  if (quote || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
  return out;
}

IniText::IniText(std::string_view text) {
  byteOrderMark_ = text.starts_with(kByteOrderMark);
  size_t start = byteOrderMark_ ? kByteOrderMark.size() : 0;
  while (start < text.size()) {
    // Splits at \r, \n or a \r\n pair. A final line ending adds no empty line, while blank lines
    // in between are kept.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines_.emplace_back(text.substr(start, end - start));
    start = end + 1;
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n')
      ++start;
  }
}

size_t IniText::Find(const std::string& section, const std::string& name, size_t* end) const {
  size_t found = std::string::npos;
  // "General" counts as open from the first line, so its first block starts at index 0 even with
  // no header.
  bool inSection = section == "General";
  int blocks = inSection ? 1 : 0;
  if (end) *end = inSection ? 0 : std::string::npos;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (const auto header = HeaderOf(lines_[i])) {
      inSection = *header == section;
      // blocks counts the headers of the section. Only the first block moves end, so Set adds to
      // the first block even when the section appears again later.
      if (inSection && ++blocks == 1 && end) *end = i + 1;
      continue;
    }
    if (!inSection) continue;
    const std::string line = Trim(lines_[i]);
    // end moves past every non-blank line of the first block, comments and lines without '='
    // included, so the block's trailing blank lines stay after an added value.
    if (end && blocks == 1 && !line.empty()) *end = i + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Only the first match is kept, but the scan goes on so that end is complete.
    if (found == std::string::npos &&
        DecodeIniName(Trim(std::string_view(line).substr(0, eq))) == name)
      found = i;
  }
  return found;
}

std::optional<std::string> IniText::Get(const std::string& section, const std::string& name) const {
  const size_t at = Find(section, name, nullptr);
  if (at == std::string::npos) return std::nullopt;
  const std::string line = Trim(lines_[at]);
  // The value is what follows the first '=', trimmed before decoding, so blanks inside quotes
  // survive.
  return DecodeIniValue(Trim(std::string_view(line).substr(line.find('=') + 1)));
}

void IniText::Set(const std::string& section, const std::string& name, const std::string& value) {
  const std::string line = EncodeIniName(name) + '=' + EncodeIniValue(value);
  size_t end = 0;
  const size_t at = Find(section, name, &end);
  if (at != std::string::npos) {
    lines_[at] = line;
  } else if (end != std::string::npos) {
    // With the lines "[A]", "x=1" and "", end is 2, so "y=2" goes between "x=1" and the blank
    // line. For "General" in a file that starts with a header, end is 0 and the value goes at the
    // very top with no header.
    lines_.insert(lines_.begin() + static_cast<long>(end), line);
  } else {
    // A blank line separates the new section from a last line that is not blank.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back('[' + EncodeIniName(section) + ']');
    lines_.push_back(line);
  }
}

bool IniText::Remove(const std::string& section, const std::string& name) {
  bool removed = false;
  // Each erase shifts the later lines, so Find runs again from the start until no line of the
  // value remains in any block.
  for (size_t at; (at = Find(section, name, nullptr)) != std::string::npos; removed = true)
    lines_.erase(lines_.begin() + static_cast<long>(at));
  return removed;
}

std::string IniText::Text() const {
  std::string text(byteOrderMark_ ? kByteOrderMark : std::string_view());
  // Every line, the last one too, ends with \n, whatever line endings the input had.
  for (const std::string& line : lines_) text += line + '\n';
  return text;
}

}  // namespace platform
