// The renderer on a QImage at 127 dpi, where one logical unit is 0.05 pixel:
// the plot spans x 100..900 and y 100..900, so every element lies at a pixel
// computed by hand.

#include "plot_framework/plot_view/plot_renderer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <utility>
#include <vector>

#include "platform/ui/test_support/drawn_texts.h"
#include "platform/ui/test_support/offscreen_test_app.h"
#include "plot_framework/plot_view/pen_style_table.h"

using namespace kor;

namespace {

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kGreen = 0x00FF00;
constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kMagenta = 0xFF00FF;

PlotPicture HorizontalLinePicture() {
  PlotPicture picture;
  picture.content = PlotPicture::Content::kPlot;
  picture.state.Xmin = 0;
  picture.state.Xmax = 1;
  picture.state.Ymin = 0;
  picture.state.Ymax = 1;
  picture.state.DrawPoint = 0;
  picture.background = kWhite;
  picture.grid = kBlue;
  picture.axes = kGreen;
  picture.point = kMagenta;
  picture.text = 0;
  picture.font.height = -13;
  PlotGraphLook look;
  look.style.Color = kRed;
  look.style.PenWidth = 50;  // 2.5 pixels
  look.style.MarkerPoints = {{{-100, -100},
                              {100, -100},
                              {100, 100},
                              {-100, 100},
                              {-100, -100},
                              {-100, -100},
                              {-100, -100},
                              {-100, -100},
                              {-100, -100},
                              {-100, -100}}};
  look.legend = "- line";
  picture.graphs = {look};
  picture.drawn = {{{2000, -10000}, {18000, -10000}}};
  picture.xAxisName = "Radians";
  picture.yAxisName = "Amplitude";
  return picture;
}

QImage Render(const PlotPicture& picture) {
  platform::ui::test_support::EnsureOffscreenTestApplication();
  QImage image(1300, 1000, QImage::Format_RGB32);
  QPainter painter(&image);
  RenderPlot(painter, HimetricMapping(127, 127), picture, image.rect());
  return image;
}

QRgb Rgb(ColorRef color) {
  return ToQColor(color).rgb();
}

// Pixels darker than mid-grey: text, whose edges are smoothed.
int CountDark(const QImage& image, const QRect& area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++count;
  return count;
}

int CountColour(const QImage& image, const QRect& area, ColorRef color) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) == Rgb(color)) ++count;
  return count;
}

TEST(PlotRenderer, GraphAxesGridAndBackgroundWhereComputed) {
  const QImage image = Render(HorizontalLinePicture());
  // The graph at y 0.5: pixel row 500, from x 100 to 900.
  EXPECT_EQ(image.pixel(540, 500), Rgb(kRed));
  EXPECT_EQ(image.pixel(880, 500), Rgb(kRed));
  // Between grid lines (every 80 pixels) and away from the graph.
  EXPECT_EQ(image.pixel(540, 460), Rgb(kWhite));
  EXPECT_EQ(image.pixel(620, 300), Rgb(kWhite));
  // The X axis on the lower edge runs on to 960; the Y axis up to 50.
  EXPECT_EQ(image.pixel(700, 900), Rgb(kGreen));
  EXPECT_EQ(image.pixel(950, 900), Rgb(kGreen));
  EXPECT_EQ(image.pixel(100, 700), Rgb(kGreen));
  EXPECT_EQ(image.pixel(100, 60), Rgb(kGreen));
  EXPECT_EQ(image.pixel(700, 980), Rgb(kWhite));
  // A dotted grid line at x 180 and one at y 420.
  EXPECT_GT(CountColour(image, QRect(180, 110, 1, 60), kBlue), 10);
  EXPECT_GT(CountColour(image, QRect(110, 420, 60, 1), kBlue), 10);
  EXPECT_EQ(CountColour(image, QRect(181, 110, 1, 60), kBlue), 0);
  // The legend's line at y 35 from x 990 to 1035.
  EXPECT_EQ(image.pixel(1010, 35), Rgb(kRed));
  EXPECT_EQ(image.pixel(980, 35), Rgb(kWhite));
}

// Black text pixels (the grid is blue, the axes green, the graph red).
bool IsText(QRgb pixel) {
  return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

// The runs of columns of area that hold text, apart by at least gap
// columns without any: one run per label when labels keep apart.
std::vector<std::pair<int, int>> TextRuns(const QImage& image, const QRect& area, int gap) {
  std::vector<std::pair<int, int>> runs;
  int blank = gap;
  for (int x = area.left(); x <= area.right(); ++x) {
    bool text = false;
    for (int y = area.top(); y <= area.bottom() && !text; ++y) text = IsText(image.pixel(x, y));
    if (!text) {
      ++blank;
      continue;
    }
    if (blank >= gap)
      runs.push_back({x, x});
    else
      runs.back().second = x;
    blank = 0;
  }
  return runs;
}

// Labels too long for their place: X labels of a Hz range 40 pixels
// apart are drawn every second one, clear of one another; Y labels of 17
// characters are set smaller so that they end before the Y axis.
TEST(PlotRenderer, LabelsKeepClearOfTheAxisAndOfOneAnother) {
  PlotPicture picture = HorizontalLinePicture();
  picture.state.PlotRight = 10000;  // grid lines 40 pixels apart
  picture.state.Xmin = 2.984e9;
  picture.state.Xmax = 2.988e9;
  picture.state.Ymin = 0.8;
  picture.state.Ymax = 0.8000000008;
  picture.state.YAxisFormat = "%.15lf";
  picture.drawn = {{{2000, -10000}, {10000, -10000}}};
  const QImage image = Render(picture);
  // X labels below the axis at 900, from x 100 on.
  const std::vector<std::pair<int, int>> xRuns = TextRuns(image, QRect(95, 903, 600, 20), 4);
  EXPECT_GE(xRuns.size(), 3u);
  for (const auto& [from, to] : xRuns) EXPECT_LE(to - from, 80) << from << ".." << to;
  // Nothing of a Y label from just before the Y axis (x 100) to the
  // axis's name (x 125), between the top label and the X axis.
  EXPECT_EQ(TextRuns(image, QRect(96, 60, 28, 830), 1).size(), 0u);
  // Yet the Y labels are there, left of the axis.
  EXPECT_GE(TextRuns(image, QRect(0, 60, 96, 830), 4).size(), 1u);
}

TEST(PlotRenderer, MarkersAndHiddenGraphs) {
  PlotPicture picture = HorizontalLinePicture();
  picture.state.DrawPoint = 1;
  const QImage marked = Render(picture);
  // A square of ±100 units (±5 pixels) around each end point.
  EXPECT_EQ(marked.pixel(105, 498), Rgb(kMagenta));
  EXPECT_EQ(marked.pixel(895, 503), Rgb(kMagenta));
  EXPECT_EQ(marked.pixel(500, 495), Rgb(kWhite));
  picture.graphs[0].drawFlag = 0;
  const QImage hidden = Render(picture);
  EXPECT_EQ(CountColour(hidden, QRect(0, 0, 1300, 1000), kRed), 0);
  EXPECT_EQ(CountColour(hidden, QRect(0, 0, 1300, 1000), kMagenta), 0);
}

// A point the line does not come to (values between were never computed)
// leaves a gap: the line stops at the point before and goes on from it.
TEST(PlotRenderer, TheLineLeavesAGapBeforeAPointMarkedSo) {
  PlotPicture picture = HorizontalLinePicture();
  // x 100, 300 | 700, 900 pixels on row 500.
  picture.drawn = {{{2000, -10000}, {6000, -10000}, {14000, -10000}, {18000, -10000}}};
  const QImage joined = Render(picture);
  EXPECT_EQ(joined.pixel(500, 500), Rgb(kRed));
  picture.drawn[0][2].gapBefore = true;
  const QImage gapped = Render(picture);
  gapped.save(QString::fromUtf8(KOR_TEST_TMP_DIR "/line_with_a_gap.png"));
  EXPECT_EQ(gapped.pixel(200, 500), Rgb(kRed));
  EXPECT_EQ(gapped.pixel(800, 500), Rgb(kRed));
  EXPECT_EQ(CountColour(gapped, QRect(310, 495, 380, 11), kRed), 0);
  // A gap before the first point is none.
  picture.drawn[0][2].gapBefore = false;
  picture.drawn[0][0].gapBefore = true;
  EXPECT_EQ(Render(picture).pixel(500, 500), Rgb(kRed));
}

// A peak above the plot: the line runs from each point inside to where it
// crosses the top edge; the point above the plot is joined to nothing and
// gets no marker, nor do the crossings.
TEST(PlotRenderer, ALineCutAtTheEdgeWithoutAMarkerOutside) {
  PlotPicture picture = HorizontalLinePicture();
  picture.state.DrawPoint = 1;
  picture.state.Reduct = 0;
  // x 100, 300, 500, 700, 900 pixels; rows 500 and 100 (the top edge).
  picture.drawn = {{{2000, -10000},
                    {6000, -2000, false, PointPlace::kEdge},
                    {10000, -2000, false, PointPlace::kOutside},
                    {14000, -2000, false, PointPlace::kEdge},
                    {18000, -10000}}};
  const QImage image = Render(picture);
  image.save(QString::fromUtf8(KOR_TEST_TMP_DIR "/line_cut_at_the_edge.png"));
  EXPECT_EQ(image.pixel(200, 300), Rgb(kRed));
  EXPECT_EQ(image.pixel(800, 300), Rgb(kRed));
  EXPECT_EQ(CountColour(image, QRect(310, 95, 380, 11), kRed), 0);
  // Markers of ±5 pixels on the two points inside only.
  EXPECT_EQ(image.pixel(105, 498), Rgb(kMagenta));
  EXPECT_EQ(image.pixel(895, 503), Rgb(kMagenta));
  EXPECT_EQ(CountColour(image, QRect(250, 80, 500, 40), kMagenta), 0);
}

TEST(PlotRenderer, RubberBandIsFilledGray) {
  PlotPicture picture = HorizontalLinePicture();
  picture.state.ZoomBoxActive = 1;
  picture.state.ZoomBox = {4000, -4000, 8000, -8000};  // 200..400 pixels
  const QImage image = Render(picture);
  EXPECT_EQ(image.pixel(300, 300), qRgb(128, 128, 128));
  EXPECT_EQ(image.pixel(450, 300), Rgb(kWhite));
}

TEST(PlotRenderer, WaitAndErrorTextsReplaceThePlot) {
  for (const auto content : {PlotPicture::Content::kWait, PlotPicture::Content::kError}) {
    PlotPicture picture = HorizontalLinePicture();
    picture.content = content;
    picture.errorText = "number of graphic = 0";
    const QImage image = Render(picture);
    EXPECT_EQ(CountColour(image, QRect(0, 0, 1300, 1000), kRed), 0);
    EXPECT_EQ(CountColour(image, QRect(0, 0, 1300, 1000), kGreen), 0);
    // The text in black from the top-left corner, nothing else.
    EXPECT_GT(CountDark(image, QRect(0, 0, 300, 30)), 100);
    EXPECT_EQ(CountDark(image, QRect(0, 30, 1300, 970)), 0);
    if (content == PlotPicture::Content::kError) image.save(KOR_TEST_TMP_DIR "/error_text.png");
  }
}

TEST(PlotRenderer, AFormatThatIsNoFloatingConversionFallsBack) {
  PlotPicture good = HorizontalLinePicture();
  PlotPicture bad = good;
  bad.state.XAxisFormat = "%d %s";
  good.state.XAxisFormat = "%4.3lg";
  EXPECT_EQ(Render(bad), Render(good));
}

// One graph pen style after another: style 5 and others that do not exist
// draw as the last style that does, never invisibly; the samples of the
// dialogs take the same table.
TEST(PlotRenderer, PenStylesOutsideTheTableDrawAsTheNearestStyle) {
  const auto redPixels = [](int penStyle) {
    PlotPicture picture = HorizontalLinePicture();
    picture.graphs[0].style.PenStyle = penStyle;
    return CountColour(Render(picture), QRect(100, 495, 800, 11), kRed);
  };
  const int dashDotDot = redPixels(4);
  EXPECT_GT(dashDotDot, 100);
  EXPECT_LT(dashDotDot, redPixels(0));
  EXPECT_EQ(redPixels(5), dashDotDot);
  EXPECT_EQ(redPixels(99), dashDotDot);
  EXPECT_EQ(redPixels(-1), redPixels(0));
  EXPECT_EQ(QtPenStyle(5), Qt::DashDotDotLine);
  EXPECT_EQ(QtPenStyle(1), Qt::DashLine);
  EXPECT_EQ(QtPenStyle(-7), Qt::SolidLine);
}

// The runs of red pixels along row y from x0 on.
std::vector<int> RedRuns(const QImage& image, int y, int x0) {
  std::vector<int> runs;
  int run = 0;
  for (int x = x0; x < image.width(); ++x) {
    if (image.pixel(x, y) == Rgb(kRed)) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  if (run > 0) runs.push_back(run);
  return runs;
}

// On a 1200 dpi device a dash is as long as on a 96 dpi screen: 4 screen
// pixels, 1.06 mm, 50 device pixels; not 4 device pixels of a hairline.
TEST(PlotRenderer, DashesKeepTheirScreenLengthOnAFineDevice) {
  PlotPicture picture = HorizontalLinePicture();
  picture.graphs[0].style.PenStyle = 1;              // dash: 4 on, 2 off
  picture.drawn = {{{2000, -1000}, {3000, -1000}}};  // 10 mm from x 20 mm
  picture.graphs[0].drawFlag = 1;
  picture.state.DrawPoint = 0;
  platform::ui::test_support::EnsureOffscreenTestApplication();
  const double dpi = 1200;
  QImage image(1600, 600, QImage::Format_RGB32);
  image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
  image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
  {
    QPainter painter(&image);
    RenderPlot(painter, HimetricMapping(dpi, dpi), picture, image.rect());
  }
  // Row of y = 10 mm: 472 pixels; x 20 mm = 945 pixels.
  const std::vector<int> runs = RedRuns(image, 472, 940);
  ASSERT_GE(runs.size(), 3u);
  for (size_t i = 1; i + 1 < runs.size(); ++i) {
    EXPECT_GT(runs[i], 40) << i;
    EXPECT_LT(runs[i], 70) << i;
  }
}

// The picture's extent holds everything drawn: a long legend text ends
// inside it, so the window's scroll range and the printed page can hold it.
TEST(PlotRenderer, TheExtentHoldsTheWholeLegend) {
  PlotPicture picture = HorizontalLinePicture();
  picture.graphs[0].legend =
      "- Error_when_read_ula8.DAT:_Number of emitter N = 9 does not match the size of input";
  platform::ui::test_support::EnsureOffscreenTestApplication();
  const QSize extent = PictureExtent(picture);
  const HimetricMapping mapping(127, 127);
  QImage wide(mapping.PixelsX(extent.width()) + 400, mapping.PixelsY(extent.height()) + 200,
              QImage::Format_RGB32);
  {
    QPainter painter(&wide);
    RenderPlot(painter, mapping, picture, wide.rect());
  }
  const int right = mapping.PixelsX(extent.width());
  EXPECT_GT(CountDark(wide, QRect(right - 300, 0, 300, 60)), 20);  // the text reaches far
  EXPECT_EQ(CountDark(wide, QRect(right, 0, wide.width() - right, wide.height())), 0);
}

// Legend rows keep their places above the band of the X axis's name; the
// rows beyond go on below the axis and its labels, never over the name.
TEST(PlotRenderer, LegendRowsBeyondThePlotGoBelowTheAxis) {
  PlotState s;
  s.PlotRight = 18000;
  s.PlotBottom = 18000;
  for (size_t i = 0; i < 40; ++i) {
    const LegendRowPlace row = LegendRow(s, i);
    EXPECT_EQ(row.lineLeft, 19800);
    EXPECT_EQ(row.textLeft, 21100);
    const bool above = row.textTop - 700 > -s.PlotBottom + 700;  // clear of the name
    const bool below = row.textTop < -s.PlotBottom - 500;        // clear of the labels
    EXPECT_TRUE(above || below) << i << " at " << row.textTop;
    if (i < 24) {
      EXPECT_EQ(row.lineY, -static_cast<int>(i + 1) * 700) << i;
      EXPECT_EQ(row.textTop, static_cast<int>(-(i + 0.5) * 700)) << i;
    }
    if (i > 0) {
      EXPECT_NE(row.textTop, LegendRow(s, i - 1).textTop);
    }
  }
}

// The black pixels inside the plot's frame (x and y 100..900 at 127 dpi),
// where only the grid (blue), the graph (red) and the frame's note are
// drawn: the note's extent.
QRect NoteInsideTheFrame(const QImage& image) {
  QRect extent;
  for (int y = 101; y < 900; ++y)
    for (int x = 101; x < 900; ++x)
      if (IsText(image.pixel(x, y))) extent |= QRect(x, y, 1, 1);
  return extent;
}

// A graph that draws nothing is named, with its note, in the middle of the
// part of the frame the device shows, on a box the grid keeps out of; the
// curves of the graphs drawn lie over it.
TEST(PlotRenderer, AGraphThatDrawsNothingIsNamedInTheMiddleOfTheFrameShown) {
  PlotPicture picture = HorizontalLinePicture();
  EXPECT_TRUE(NoteInsideTheFrame(Render(picture)).isEmpty());

  picture.silentGraphs = {{"b.tab - 1 1 1 1", "outside the view; double-click for all"}};
  struct Case {
    const char* what;
    QRect shown;  // of the 1300 x 1000 image
    QPoint middle;
  };
  for (const Case& c : {Case{"the whole frame shown", QRect(0, 0, 1300, 1000), {500, 500}},
                        Case{"its left half", QRect(0, 0, 500, 1000), {300, 500}},
                        Case{"its lower part", QRect(0, 300, 1300, 700), {500, 600}}}) {
    platform::ui::test_support::EnsureOffscreenTestApplication();
    QImage image(1300, 1000, QImage::Format_RGB32);
    {
      QPainter painter(&image);
      RenderPlot(painter, HimetricMapping(127, 127), picture, image.rect(), c.shown);
    }
    const QRect note = NoteInsideTheFrame(image);
    ASSERT_FALSE(note.isEmpty()) << c.what;
    // Two lines of a font of 13 units a line (0.65 pixel) fit in no less.
    EXPECT_GT(note.width(), 100) << c.what;
    EXPECT_NEAR(note.center().x(), c.middle.x(), 15) << c.what;
    EXPECT_NEAR(note.center().y(), c.middle.y(), 15) << c.what;
    EXPECT_TRUE(c.shown.contains(note)) << c.what;
    EXPECT_EQ(CountColour(image, note, kBlue), 0) << c.what;
    // The graph's line through the middle of the frame runs on unbroken.
    for (int x = 101; x < 900; ++x)
      ASSERT_GT(CountColour(image, QRect(x, 498, 1, 5), kRed), 0) << c.what << " at x " << x;
  }
}

// Each line of the note is centred on the box: a short name starts right of
// the longer note, and both are drawn whole.
TEST(PlotRenderer, TheFramesNoteIsDrawnLineByLineCentred) {
  PlotPicture picture = HorizontalLinePicture();
  picture.silentGraphs = {{"b.tab - 1 1 1 1", "outside the view; double-click for all"}};
  platform::ui::test_support::EnsureOffscreenTestApplication();
  platform::ui::test_support::TextRecordingDevice device(QSize(1300, 1000), 127);
  {
    QPainter painter(&device);
    RenderPlot(painter, HimetricMapping(127, 127), picture, QRect(0, 0, 1300, 1000));
  }
  const auto at = [&device](const QString& text) {
    for (const auto& drawn : device.texts())
      if (drawn.text == text) return drawn.at;
    return QPointF(-1, -1);
  };
  const QPointF name = at("b.tab - 1 1 1 1");
  const QPointF note = at("outside the view; double-click for all");
  ASSERT_GT(name.x(), 100);
  ASSERT_GT(note.x(), 100);
  EXPECT_GT(name.x(), note.x() + 20);
  EXPECT_GT(note.y(), name.y());
}

}  // namespace
