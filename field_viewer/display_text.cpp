/*
 * Checks whether a text is well-formed UTF-8 and, when it is not, re-encodes every byte as a
 * Latin-1 character in UTF-8. IsValidUtf8 decides which path DisplayTextUtf8 takes, so a valid
 * text comes back byte for byte.
 */
#include "field_viewer/display_text.h"

#include <cstdint>

namespace kor {

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    int follow = 0;
    uint32_t code = 0;
    uint32_t least = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      // A two-byte form carries 5 + 6 = 11 bits: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9, and
      // anything below least = 0x80 would be an overlong form.
      follow = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      follow = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      follow = 3, code = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    // The last continuation byte sits at i + follow, so that index must be inside the text.
    if (i + follow >= text.size()) return false;  // cut short
    for (int k = 1; k <= follow; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += follow + 1;
  }
  return true;
}

std::string DisplayTextUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string out;
  // Each input byte becomes at most two output bytes.
  out.reserve(text.size() * 2);
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      // A byte such as 0xE9 becomes 0xC3 0xA9: its top two bits go into the lead byte, its low six
      // into the continuation byte.
      out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return out;
}

}  // namespace kor
