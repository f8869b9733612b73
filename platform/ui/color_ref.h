#pragma once
// Colours are kept in settings and list files as 0x00BBGGRR numbers.

#include <QColor>
#include <cstdint>

namespace platform::ui {

inline QColor ToQColor(std::uint32_t ref) {
  return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

inline std::uint32_t FromQColor(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) |
         (static_cast<std::uint32_t>(colour.green()) << 8) |
         (static_cast<std::uint32_t>(colour.blue()) << 16);
}

}  // namespace platform::ui
