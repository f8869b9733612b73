/*
 * Turns a PlotPicture into painter calls in logical units through a HimetricMapping, so one
 * routine serves the screen, an image and a printer. RenderPlot fills the area and runs a
 * PlotPainter. Its Draw either writes the wait or error text, or draws the rubber band, grid,
 * axes, frame note and graphs in that order, each later part on top. The state's vertical places
 * count downward and are drawn at their negatives. LegendRow is shared with PictureExtent, so the
 * scrolled size matches what is drawn.
 */
#include "plot_framework/plot_view/plot_renderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "plot_framework/plot/axis_labels.h"
#include "plot_framework/plot/grid_labels.h"
#include "plot_framework/plot/label_room.h"
#include "plot_framework/plot/plot_mapping.h"
#include "plot_framework/plot/plot_transform.h"
#include "plot_framework/plot_view/pen_style_table.h"
#include "plot_framework/plot_view/text_extent.h"

namespace kor {

namespace {

constexpr int kGridLines = kGridLineSteps;
constexpr ColorRef kRubberBandColor = 0xC8C800;
// The height of one legend row in logical units; LegendRow steps by it.
constexpr int kLegendRow = 700;

// Holds references to the painter, the mapping and the picture for a single Draw, so it must not
// outlive them.
class PlotPainter {
 public:
  PlotPainter(QPainter& painter, const HimetricMapping& mapping, const PlotPicture& picture,
              const QRect& shown)
      : p_(painter), m_(mapping), pic_(picture), s_(picture.state), shown_(shown) {}

  void Draw() {
    switch (pic_.content) {
      // Wait and error pictures show only their text near the top left, and nothing else is drawn.
      case PlotPicture::Content::kWait:
        Text(10, 0, kPlotWaitText);
        return;
      case PlotPicture::Content::kError:
        Text(10, 0, "Error : " + pic_.errorText);
        return;
      case PlotPicture::Content::kPlot:
        break;
    }
    if (s_.ZoomBoxActive) RubberBand();
    Grid();
    Axes();
    FrameNote();
    Graphs();
  }

 private:
  // A pen of a logical width; any width shows at least one pixel.
  void SetPen(ColorRef color, int logicalWidth, int style) {
    QPen pen(ToQColor(color));
    // Widths under one device pixel, such as the logical width 0 used for the grid, are raised to
    // one.
    pen.setWidthF(std::max(1.0, m_.Length(logicalWidth)));
    // Dashes as long as on a screen of 96 dots per inch.
    const QPaintDevice* device = p_.device();
    // On a 600 dpi printer the factor is 6.25, so a dash of 4 on a one-pixel pen becomes 25 device
    // pixels and keeps its on-screen length. With no device the factor is 1.
    SetScaledPenStyle(pen, style, device ? device->logicalDpiX() / 96.0 : 1.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p_.setPen(pen);
  }

  void Line(int x1, int y1, int x2, int y2) {
    p_.drawLine(m_.ToDevice(x1, y1), m_.ToDevice(x2, y2));
  }

  // scale: the share of the font's size the text is set in; a text given a
  // width is centred across it.
  void Text(int x, int y, const std::string& text, double scale = 1.0, int width = 0) {
    p_.save();
    QFont font(QString::fromStdString(pic_.font.face));
    font.setPixelSize(
        std::max(1, static_cast<int>(scale * m_.Length(TextHeightUnits(pic_.font, m_, p_)))));
    // The font's weights are the same 1..1000 scale; 0 means "any".
    const long weight = pic_.font.weight > 0 ? pic_.font.weight : long{QFont::Normal};
    font.setWeight(static_cast<QFont::Weight>(std::clamp<long>(weight, 1, 1000)));
    font.setItalic(pic_.font.italic != 0);
    font.setUnderline(pic_.font.underline != 0);
    font.setStrikeOut(pic_.font.strikeOut != 0);
    p_.setFont(font);
    p_.setPen(ToQColor(pic_.text));
    const QPointF at = m_.ToDevice(x, y);
    const Qt::Alignment across = width > 0 ? Qt::AlignHCenter : Qt::AlignLeft;
    // With no width, a box 1e5 pixels across and no clipping let the text run freely from its
    // top-left point. A given width makes the box that wide, so the centring works.
    p_.drawText(QRectF(at, QSizeF(width > 0 ? m_.Length(width) : 1e5, 1e5)),
                across | Qt::AlignTop | Qt::TextDontClip, QString::fromLocal8Bit(text.c_str()));
    p_.restore();
  }

  void RubberBand() {
    SetPen(kRubberBandColor, 0, 4);
    p_.setBrush(QColor(128, 128, 128));
    const LogicalRect& b = s_.ZoomBox;
    p_.drawRect(QRectF(m_.ToDevice(b.left, b.top), m_.ToDevice(b.right, b.bottom)).normalized());
    p_.setBrush(Qt::NoBrush);
  }

  void Grid() {
    const std::vector<std::string> xLabels =
        AxisLabels(s_.XAxisFormat, s_.Xmin, s_.Xmax, kGridLines);
    const std::vector<std::string> yLabels =
        AxisLabels(s_.YAxisFormat, s_.Ymin, s_.Ymax, kGridLines);
    // The steps are integers, so up to kGridLines-1 units of the plot are left over at the right
    // and at the bottom.
    const int xStep = (s_.PlotRight - s_.PlotLeft) / kGridLines;
    const int yStep = (s_.PlotBottom - s_.PlotTop) / kGridLines;
    // No label runs over the Y axis or over its neighbour.
    const TextExtent extent(pic_.font);
    const LabelThinning xFit = ThinLabels(xStep, extent.Widest(xLabels));
    // Y labels sit left of the plot, so their scale depends on the room PlotLeft leaves. Their
    // scaled height then decides the vertical thinning.
    const double yScale = YLabelScale(extent.Widest(yLabels), s_.PlotLeft);
    const LabelThinning yFit = ThinLabels(yStep, static_cast<int>(yScale * extent.Height()));
    for (int k = 0; k <= kGridLines; ++k) {
      const int x = s_.PlotLeft + k * xStep;
      SetPen(pic_.grid, 0, 2);
      Line(x, -s_.PlotTop, x, -s_.PlotBottom);
      // Label k goes under its line at the plot's bottom. Every stride-th label is drawn, counted
      // from the leftmost, which is always drawn.
      if (k % xFit.stride == 0)
        Text(x, -s_.PlotBottom, xLabels[static_cast<size_t>(k)], xFit.scale);

      // Top line first: the top is the high end of the range.
      const int y = -(s_.PlotTop + k * yStep);
      SetPen(pic_.grid, 0, 2);
      Line(kYLabelLeft, y, s_.PlotRight, y);
      // Thinned from the bottom line, as the X labels from the left.
      if ((kGridLines - k) % yFit.stride == 0)
        Text(kYLabelLeft, y + 500, yLabels[static_cast<size_t>(kGridLines - k)],
             yScale * yFit.scale);
    }
  }

  void Axes() {
    const int bottom = -s_.PlotBottom;
    const int xEnd = s_.PlotRight + 1200;
    SetPen(pic_.axes, 50, 0);
    // The X axis runs 1200 units past the plot's right edge. The two short strokes, 300 units back
    // and 200 to either side, form its arrowhead.
    Line(s_.PlotLeft, bottom, xEnd, bottom);
    Line(xEnd, bottom, s_.PlotRight + 900, bottom - 200);
    Line(xEnd, bottom, s_.PlotRight + 900, bottom + 200);
    const int yEnd = -s_.PlotTop + 1000;
    Line(s_.PlotLeft, bottom, s_.PlotLeft, yEnd);
    Line(s_.PlotLeft, yEnd, s_.PlotLeft - 200, -s_.PlotTop + 500);
    Line(s_.PlotLeft, yEnd, s_.PlotLeft + 200, -s_.PlotTop + 500);
    // Each axis name sits at its arrow tip: the X name 700 units above the axis end, the Y name
    // 500 units right of the Y tip.
    Text(xEnd, bottom + 700, pic_.xAxisName);
    Text(s_.PlotLeft + 500, yEnd, pic_.yAxisName);
  }

  // The graphs that draw nothing, named and told why in the middle of the
  // frame's part that shows, on a box of the background over the grid. It
  // comes before the curves: those of the graphs drawn stay on top of it.
  void FrameNote() {
    if (pic_.silentGraphs.empty() || shown_.isEmpty()) return;
    // The visible device rectangle is turned into logical units and clipped to the plot frame. The
    // negations turn the mapping's upward y into the state's downward places.
    const QPoint shownTopLeft = m_.ToLogical(shown_.topLeft());
    const QPoint shownBottomRight = m_.ToLogical(shown_.bottomRight());
    const int left = std::max(s_.PlotLeft, shownTopLeft.x());
    const int right = std::min(s_.PlotRight, shownBottomRight.x());
    const int top = std::max(s_.PlotTop, -shownTopLeft.y());
    const int bottom = std::min(s_.PlotBottom, -shownBottomRight.y());
    const TextExtent extent(pic_.font);
    const int lineHeight = std::max(1, extent.Height());
    const int margin = lineHeight / 2;
    if (right - left <= 2 * margin || bottom - top <= 2 * margin) return;
    // FrameNoteLines gets the inner width and the count of whole lines that fit. For example, an
    // inner height of 2000 with lineHeight 400 allows 5 lines.
    const std::vector<std::string> lines = FrameNoteLines(
        pic_.silentGraphs, [&extent](const std::string& text) { return extent.Width(text); },
        right - left - 2 * margin, (bottom - top - 2 * margin) / lineHeight);
    const int boxWidth = extent.Widest(lines) + 2 * margin;
    const int boxHeight = static_cast<int>(lines.size()) * lineHeight + 2 * margin;
    const int middle = (left + right) / 2;
    const int boxTop = (top + bottom - boxHeight) / 2;
    p_.setPen(Qt::NoPen);
    p_.setBrush(ToQColor(pic_.background));
    p_.drawRect(QRectF(m_.ToDevice(middle - boxWidth / 2, -boxTop),
                       m_.ToDevice(middle + boxWidth / 2, -(boxTop + boxHeight))));
    p_.setBrush(Qt::NoBrush);
    for (size_t k = 0; k < lines.size(); ++k)
      Text(middle - boxWidth / 2, -(boxTop + margin + static_cast<int>(k) * lineHeight), lines[k],
           1.0, boxWidth);
  }

  void GraphPen(const GraphStyle& style) {
    // Only the solid style uses the graph's own width. Any dashed style is drawn at logical width
    // 1, which SetPen raises to at least one pixel.
    SetPen(style.Color, ClampPenStyle(style.PenStyle) == 0 ? style.PenWidth : 1, style.PenStyle);
  }

  void Marker(const GraphStyle& style, int x, int y) {
    SetPen(pic_.point, style.MarkerPenWidth, style.MarkerPenStyle);
    // The marker is the style's outline points, scaled by the point size, offset from the data
    // point and joined in order.
    QPolygonF outline;
    for (const MarkerPoint& point : style.MarkerPoints)
      // The point size comes from the profile: any double.
      outline << m_.ToDevice(TruncateToInt(x + std::trunc(point.x * s_.PointSize)),
                             TruncateToInt(y + std::trunc(point.y * s_.PointSize)));
    p_.drawPolyline(outline);
  }

  bool Shown(size_t i) const {
    return i < pic_.graphs.size() && i < pic_.drawn.size() && pic_.graphs[i].drawFlag;
  }

  void Graphs() {
    // With no built points, as before the first reload, no curves, markers or legend rows are
    // drawn.
    if (pic_.drawn.empty()) return;
    for (size_t i = 0; i < pic_.graphs.size(); ++i) {
      if (!Shown(i) || pic_.drawn[i].empty()) continue;
      GraphPen(pic_.graphs[i].style);
      QPolygonF line;
      for (const LogicalPoint& point : pic_.drawn[i]) {
        const bool outside = point.place == PointPlace::kOutside;
        // A gap mark or an outside point ends the current run. Outside points are never added, so
        // the curve breaks instead of joining across them.
        if ((point.gapBefore || outside) && !line.isEmpty()) {
          p_.drawPolyline(line);
          line.clear();
        }
        if (!outside) line << m_.ToDevice(point.x, point.y);
      }
      p_.drawPolyline(line);
    }
    if (s_.DrawPoint) {
      for (size_t i = 0; i < pic_.graphs.size(); ++i) {
        if (!Shown(i)) continue;
        const DrawnGraphPoints& kept = pic_.drawn[i];
        const auto points =
            static_cast<int>(std::count_if(kept.begin(), kept.end(), [](const LogicalPoint& p) {
              return p.place != PointPlace::kEdge;
            }));
        // When markerCounts has an entry for this graph, it replaces the count of non-edge points
        // in reckoning the step.
        const int count = i < pic_.markerCounts.size() ? pic_.markerCounts[i] : points;
        const size_t step = static_cast<size_t>(MarkerStep(count, s_.Reduct));
        // Markers step over the points of the data; those outside the
        // plot keep their places but get none.
        size_t index = 0;
        for (const LogicalPoint& point : kept) {
          // Edge points neither get markers nor advance the index. Outside points advance it
          // without getting a marker, so the spacing stays even along the data.
          if (point.place == PointPlace::kEdge) continue;
          if (index % step == 0 && point.place == PointPlace::kInside)
            Marker(pic_.graphs[i].style, point.x, point.y);
          ++index;
        }
      }
    }
    for (size_t i = 0; i < pic_.graphs.size(); ++i) {
      if (!Shown(i)) continue;
      const GraphStyle& style = pic_.graphs[i].style;
      const LegendRowPlace row = LegendRow(s_, i);
      GraphPen(style);
      Line(row.lineLeft, row.lineY, row.lineRight, row.lineY);
      if (s_.DrawPoint) {
        Marker(style, row.lineLeft, row.lineY);
        Marker(style, row.lineRight, row.lineY);
      }
      Text(row.textLeft, row.textTop, pic_.graphs[i].legend);
    }
  }

  QPainter& p_;
  const HimetricMapping& m_;
  const PlotPicture& pic_;
  const PlotState& s_;
  const QRect shown_;
};

}  // namespace

LegendRowPlace LegendRow(const PlotState& s, size_t i) {
  LegendRowPlace row;
  // Rows sit right of the plot: for PlotRight 20000 the line spans 22000 to 23000 and the text
  // starts at 23400.
  row.lineLeft = static_cast<int>(1.1 * s.PlotRight);
  row.lineRight = static_cast<int>(1.15 * s.PlotRight);
  row.textLeft = row.lineRight + 400;
  // The rows above the band of the X axis's name keep their places; the
  // others go on below the axis and its labels instead of over the name.
  const size_t above = static_cast<size_t>(std::max(1, (s.PlotBottom - 800) / kLegendRow));
  // For PlotBottom 15000, (15000-800)/700 gives 20 rows beside the plot, and at least one row
  // always stays there.
  if (i < above) {
    // Row i's line is i+1 rows down, with its text top half a row higher: row 0 has its text at
    // 350 units down and its line at 700.
    row.lineY = -static_cast<int>(i + 1) * kLegendRow;
    row.textTop = static_cast<int>(-(static_cast<double>(i) + 0.5) * kLegendRow);
    return row;
  }
  const int below = static_cast<int>(i - above);
  // Row 20 of that example goes below the axis: its text top is at 15800 down and its line at
  // 16150.
  row.textTop = -(s.PlotBottom + 800 + below * kLegendRow);
  row.lineY = row.textTop - kLegendRow / 2;
  return row;
}

QSize PictureExtent(const PlotPicture& picture) {
  const PlotState& s = picture.state;
  // The least extent is the plot plus 1200 units to the right and 1000 below, whatever else is
  // drawn.
  int right = s.PlotRight + 1200;
  int bottom = s.PlotBottom + 1000;
  // Wait and error pictures draw no names and no legends, so only the frame counts for them.
  if (picture.content != PlotPicture::Content::kPlot) return QSize(right, bottom);
  const TextExtent text(picture.font);
  const auto width = [&](const std::string& line) { return text.Width(line); };
  const int textHeight = text.Height();
  right = std::max(right, s.PlotRight + 1200 + width(picture.xAxisName));
  for (size_t i = 0; i < picture.graphs.size(); ++i) {
    if (!picture.graphs[i].drawFlag) continue;
    const LegendRowPlace row = LegendRow(s, i);
    right = std::max(right, row.textLeft + width(picture.graphs[i].legend));
    // textTop is negative, so -textTop plus one text height is how far down that row's text
    // reaches.
    bottom = std::max(bottom, -row.textTop + textHeight);
  }
  return QSize(right + 400, bottom + 400);
}

int TextHeightUnits(const FontSpec& font, const HimetricMapping& mapping, const QPainter& painter) {
  long height = std::labs(font.height);
  if (height == 0) {
    // The current font's height in logical units, in twentieths.
    const double pixels = QFontMetricsF(painter.font()).height();
    // Device pixels divided by pixels per logical unit give logical units. Dividing by 20 here and
    // multiplying by 20 below rounds them down to a multiple of 20.
    height = static_cast<long>(pixels / mapping.Length(1.0)) / 20;
  }
  // The cap of 100000 keeps the ×20 result within an int. For example, a stored height of 12 gives
  // 240 units.
  return static_cast<int>(std::min(height, 100000L) * 20);
}

void RenderPlot(QPainter& painter, const HimetricMapping& mapping, const PlotPicture& picture,
                const QRect& area, const QRect& shown) {
  // The painter's state is saved here and restored at the end, so the caller's pen, brush and
  // hints survive.
  painter.save();
  painter.fillRect(area, ToQColor(picture.background));
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A null shown rectangle, the default, means the whole filled area is what the reader sees.
  PlotPainter(painter, mapping, picture, shown.isNull() ? area : shown).Draw();
  painter.restore();
}

}  // namespace kor
