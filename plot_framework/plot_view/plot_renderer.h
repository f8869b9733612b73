#pragma once
// Draws a plot with a QPainter, the same on a widget, an image or a
// printer: the wait or error text, or the rubber band, the grid with its
// labels, the axes with their names, the note on graphs that draw nothing,
// and each visible graph's polyline, markers and legend row.

#include <QColor>
#include <QPainter>
#include <string>
#include <vector>

#include "platform/ui/color_ref.h"
#include "plot_framework/lists/graph_style.h"
#include "plot_framework/lists/parameter_block.h"
#include "plot_framework/plot/frame_note.h"
#include "plot_framework/plot/plot_state.h"
#include "plot_framework/plot/view_graph_points.h"
#include "plot_framework/plot_view/himetric_mapping.h"

namespace kor {

inline constexpr const char* kPlotWaitText = "Please wait ... Data calculate";

struct PlotGraphLook {
  GraphStyle style;
  int drawFlag = 1;
  std::string legend;
};

// Everything one drawing needs, copied out of the view and its document.
struct PlotPicture {
  enum class Content { kWait, kError, kPlot };
  Content content = Content::kWait;
  std::string errorText;
  PlotState state;
  std::vector<DrawnGraphPoints> drawn;  // per graph
  // Per graph, the count the marker step is reckoned from; the drawn count
  // for a graph without one.
  std::vector<int> markerCounts;
  std::vector<PlotGraphLook> graphs;
  // The shown graphs that draw nothing, named in the frame.
  std::vector<SilentGraph> silentGraphs;
  ColorRef background = 0xFFFFFF;
  ColorRef grid = 0;
  ColorRef axes = 0;
  ColorRef point = 255;
  ColorRef text = 0;
  FontSpec font;
  std::string xAxisName;
  std::string yAxisName;
};

using platform::ui::ToQColor;

// The text height in logical units for font: its height × 20; a height of 0
// stands for the painter's current font.
int TextHeightUnits(const FontSpec& font, const HimetricMapping& mapping, const QPainter& painter);

// Where legend row i goes (logical units): its line and the top left of its
// text.
struct LegendRowPlace {
  int lineLeft = 0;
  int lineRight = 0;
  int lineY = 0;
  int textLeft = 0;
  int textTop = 0;
};
LegendRowPlace LegendRow(const PlotState& state, size_t i);

// The width and height (logical units, from the origin) that the picture
// covers, its legend texts included.
QSize PictureExtent(const PlotPicture& picture);

// Fills area (device pixels) with the background, then draws the picture.
// shown: the part of the device a reader sees (a window's viewport, a
// page), where the frame's note goes; the whole area by default.
void RenderPlot(QPainter& painter, const HimetricMapping& mapping, const PlotPicture& picture,
                const QRect& area, const QRect& shown = {});

}  // namespace kor
