/*
 * Tests the text form of a window placement (left, right, top, bottom, while WindowRect holds
 * left, top, right, bottom), its read-back, the fitting of a rectangle into a screen, and saving
 * and loading through a memory settings store, where only the normal state is saved.
 */
#include "platform/window_placement.h"

#include <gtest/gtest.h>

namespace {

using platform::WindowRect;

// When valid is false, rect is not compared.
struct ParseCase {
  const char* text;
  bool valid;
  WindowRect rect;  // left, top, right, bottom
};

TEST(WindowPlacement, ParsesLeftRightTopBottom) {
  // "10 810 20 620" is left 10, right 810, top 20, bottom 620. Words after the fourth number are
  // ignored and a leading '+' is read; a zero or inverted width or height, or a number beyond int,
  // is refused.
  const ParseCase cases[] = {
      {"10 810 20 620", true, {10, 20, 810, 620}},
      {"  10   810\t20 620 trailing", true, {10, 20, 810, 620}},
      {"-8 1928 -8 1088", true, {-8, -8, 1928, 1088}},
      {"+1 2 3 4", true, {1, 3, 2, 4}},
      {"10 810 20", false, {}},
      {"", false, {}},
      {"a 1 2 3", false, {}},
      {"10 810 x 620", false, {}},
      {"10 10 20 620", false, {}},   // no width
      {"810 10 20 620", false, {}},  // inverted
      {"10 810 620 20", false, {}},
      {"10 99999999999 20 620", false, {}},  // beyond int
  };
  for (const ParseCase& c : cases) {
    const auto parsed = platform::ParsePlacement(c.text);
    EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
    // The rectangle is compared only when a value was both expected and parsed.
    if (parsed && c.valid) {
      EXPECT_EQ(*parsed, c.rect) << c.text;
    }
  }
}

TEST(WindowPlacement, FormatsInTheStoredOrderAndReadsBack) {
  const WindowRect rect{10, 20, 810, 620};
  EXPECT_EQ(platform::FormatPlacement(rect), "10 810 20 620");
  EXPECT_EQ(platform::ParsePlacement(platform::FormatPlacement(rect)), rect);
}

TEST(WindowPlacement, FitsIntoTheScreen) {
  const WindowRect screen{0, 0, 1920, 1080};
  struct Case {
    WindowRect window, fitted;
  };
  // 1500 900 2300 1500 is 800 × 600; right at 1920 puts left at 1120, bottom at 1080 puts top at
  // 480. Larger than the screen, it takes the screen's size.
  const Case cases[] = {
      {{10, 20, 810, 620}, {10, 20, 810, 620}},            // inside: unchanged
      {{1500, 900, 2300, 1500}, {1120, 480, 1920, 1080}},  // beyond right and bottom: moved back
      {{-300, -50, 500, 550}, {0, 0, 800, 600}},           // beyond left and top
      {{-10, -10, 3000, 2000}, {0, 0, 1920, 1080}},        // larger: shrunk to the screen
      {{5000, 5000, 5100, 5100}, {1820, 980, 1920, 1080}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::FitIntoScreen(c.window, screen), c.fitted);
  // A second screen to the right keeps its own origin.
  EXPECT_EQ(platform::FitIntoScreen({1900, 0, 2100, 100}, {1920, 0, 3840, 1080}),
            (WindowRect{1920, 0, 2120, 100}));
}

TEST(WindowPlacement, SavedOnlyInTheNormalState) {
  const platform::PlacementKey key{"Solvix_H Config", "MainFrameSizeAndPlace__1"};
  platform::MemorySettingsStore store;
  store.WriteString(key.section, key.name, "10 810 20 620");
  // Neither a maximized nor a minimized save replaces the stored value.
  platform::SavePlacement(store, key, {0, 0, 1920, 1080}, platform::WindowShowState::kMaximized);
  platform::SavePlacement(store, key, {0, 0, 160, 30}, platform::WindowShowState::kMinimized);
  EXPECT_EQ(store.ReadString(key.section, key.name).value(), "10 810 20 620");
  platform::SavePlacement(store, key, {100, 50, 900, 700}, platform::WindowShowState::kNormal);
  // A normal save writes in the stored order: left, right, top, bottom.
  EXPECT_EQ(store.ReadString(key.section, key.name).value(), "100 900 50 700");
  EXPECT_EQ(platform::LoadPlacement(store, key), (WindowRect{100, 50, 900, 700}));
}

TEST(WindowPlacement, MissingOrMalformedValueIsIgnored) {
  const platform::PlacementKey key{"#KORGROTS", "#INIWND"};
  platform::MemorySettingsStore store;
  // A missing key, an empty value and three numbers all give no placement.
  EXPECT_FALSE(platform::LoadPlacement(store, key).has_value());
  store.WriteString(key.section, key.name, "");
  EXPECT_FALSE(platform::LoadPlacement(store, key).has_value());
  store.WriteString(key.section, key.name, "1 2 3");
  EXPECT_FALSE(platform::LoadPlacement(store, key).has_value());
}

}  // namespace
