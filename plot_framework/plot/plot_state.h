#pragma once
// PlotState: what a plot view shows and where, as plain numbers. Logical
// coordinates are 0.01 mm with y growing upwards, so every point of the view
// has a negative logical y equal to minus its distance from the view's top.
// The ranges, types and flags are the view's working copies of the list
// document's parameters.

#include <string>

namespace kor {

struct LogicalRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const LogicalRect&) const = default;
};

inline constexpr const char* kDefaultAxisFormat = "%4.3lg";

// The largest marker scale a user may set (the Viewport dialog's bound).
inline constexpr double kLargestPointSize = 100.0;

struct PlotState {
  double Xmin = 1.0;
  double Xmax = 10.0;
  double Ymin = 1.0;
  double Ymax = 1.2;
  int nAFlagX = 1;
  int nAFlagY = 1;
  int nXType = 0;
  int nYType = 0;
  int DrawPoint = 1;
  int Reduct = 1;
  double PointSize = 1.0;
  std::string XAxisFormat = kDefaultAxisFormat;
  std::string YAxisFormat = kDefaultAxisFormat;

  // Logical x of the plot's left and right edges; distances of its upper
  // and lower edges below the view's top (logical y -PlotTop, -PlotBottom).
  int PlotLeft = 2000;
  int PlotRight = 18000;
  int PlotTop = 2000;
  int PlotBottom = 18000;

  LogicalRect ZoomBox;  // rubber-band corners (x1, y1, x2, y2)
  int ZoomBoxActive = 0;
  int ResizeAtFirstDraw = 1;
  int ReadoutActive = 0;
  double CursorX = 1.0;
  double CursorY = 1.0;
  LogicalRect ReadoutBox;  // right of the plot; nothing is drawn in it
};

// ReadoutBox from the plot rectangle.
void UpdateLayout(PlotState& state);

// Strictly inside the plot rectangle.
bool IsInsidePlot(const PlotState& state, int x, int y);

}  // namespace kor
