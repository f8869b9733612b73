/*
 * Reads and writes a window's rectangle as four integers in the order left, right, top, bottom,
 * and fits a restored rectangle into a screen. LoadPlacement hands the store's text to
 * ParsePlacement. SavePlacement writes through FormatPlacement only in the normal state.
 */
#include "platform/window_placement.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "platform/c_locale.h"

namespace platform {
namespace {

// One "%d" conversion: blanks, an optional sign, digits. False when no
// number starts there or it does not fit an int.
bool ReadInt(const char*& cursor, int& out) {
  while (std::isspace(static_cast<unsigned char>(*cursor))) ++cursor;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(cursor, &end, 10);
  // strtol returns a long, which may be wider than int, so the int range is checked here; on
  // failure the cursor stays where it was.
  if (end == cursor || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
  cursor = end;
  out = static_cast<int>(value);
  return true;
}

// The position that keeps a span of length size within [low, high).
int64_t FitSpan(int64_t start, int64_t size, int64_t low, int64_t high) {
  // Example: start 1800 with size 400 in [0, 1920) gives min(1800, 1520) = 1520; a start of -50 is
  // raised to low, which is 0.
  return std::max(low, std::min(start, high - size));
}

}  // namespace

std::optional<WindowRect> ParsePlacement(const std::string& text) {
  WindowRect rect;
  const char* cursor = text.c_str();
  if (!ReadInt(cursor, rect.left) || !ReadInt(cursor, rect.right) || !ReadInt(cursor, rect.top) ||
      !ReadInt(cursor, rect.bottom))
    return std::nullopt;
  // An empty or inverted rectangle would make an invisible window.
  if (int64_t{rect.right} - rect.left <= 0 || int64_t{rect.bottom} - rect.top <= 0)
    return std::nullopt;
  return rect;
}

std::string FormatPlacement(const WindowRect& rect) {
  // This is the order ParsePlacement reads: left, right, top, bottom, which is not the struct's
  // field order.
  return FormatC("%d %d %d %d", rect.left, rect.right, rect.top, rect.bottom);
}

WindowRect FitIntoScreen(const WindowRect& window, const WindowRect& screen) {
  // The size is capped at the screen's, so high - size never falls below low; for example, a
  // 2500-wide window on a 1920-wide screen becomes 1920 wide and starts at screen.left.
  const int64_t width = std::min<int64_t>(int64_t{window.right} - window.left, screen.Width());
  const int64_t height = std::min<int64_t>(int64_t{window.bottom} - window.top, screen.Height());
  const int64_t left = FitSpan(window.left, width, screen.left, screen.right);
  const int64_t top = FitSpan(window.top, height, screen.top, screen.bottom);
  return WindowRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + width),
                    static_cast<int>(top + height)};
}

std::optional<WindowRect> LoadPlacement(const SettingsStore& store, const PlacementKey& key) {
  const std::optional<std::string> text = store.ReadString(key.section, key.name);
  if (!text || text->empty()) return std::nullopt;
  return ParsePlacement(*text);
}

void SavePlacement(SettingsStore& store, const PlacementKey& key, const WindowRect& normal,
                   WindowShowState state) {
  if (state != WindowShowState::kNormal) return;
  store.WriteString(key.section, key.name, FormatPlacement(normal));
}

}  // namespace platform
