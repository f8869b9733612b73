#pragma once
// The main window's normal rectangle in the profile: a text "%d %d %d %d"
// in the order left, right, top, bottom (right and bottom exclusive, so the
// width is right - left). Written only while the window is in the normal
// state, so a window closed maximised or minimised keeps the rectangle saved
// before; fitted into the screen when restored.

#include <optional>
#include <string>

#include "platform/settings_store.h"

namespace platform {

struct WindowRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const WindowRect&) const = default;
};

// Where a program keeps its rectangle ("Solvix_H Config" /
// "MainFrameSizeAndPlace__1" for the solvers, a viewer's section / "#INIWND").
struct PlacementKey {
  std::string section;
  std::string name;
};

enum class WindowShowState { kNormal, kMaximized, kMinimized };

// The rectangle of a stored text: four integers read as "%d %d %d %d" does
// (blanks before each, anything after the fourth ignored). nullopt when four
// integers cannot be read, one is out of range, or the rectangle is empty.
std::optional<WindowRect> ParsePlacement(const std::string& text);
std::string FormatPlacement(const WindowRect& rect);

// The window moved (and shrunk where it is larger) so that it lies inside
// screen. Requires: screen is not empty.
WindowRect FitIntoScreen(const WindowRect& window, const WindowRect& screen);

std::optional<WindowRect> LoadPlacement(const SettingsStore& store, const PlacementKey& key);
// Writes normal only when state is kNormal; otherwise the store is untouched.
void SavePlacement(SettingsStore& store, const PlacementKey& key, const WindowRect& normal,
                   WindowShowState state);

}  // namespace platform
