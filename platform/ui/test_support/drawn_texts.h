/*
 * A paint device whose engine ignores every drawing call except text: drawTextItem records each
 * text item with its point mapped to device pixels. The device owns the vector and lends it to its
 * engine by reference, so texts() shows each record as soon as a painter draws it. metric reports
 * the given size and dots per inch, so a renderer lays out its pages as it would on a real page.
 */
#pragma once
// A paint device that draws nothing and keeps every text painted on it with
// the device point it went to: what a renderer wrote, read back as text
// rather than as pixels.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTextItem>
#include <vector>

namespace platform::ui::test_support {

struct DrawnText {
  QPointF at;  // the start of its baseline, in device pixels
  QString text;
};

class TextRecordingDevice : public QPaintDevice {
 public:
  TextRecordingDevice(QSize size, int dotsPerInch)
      : engine_(texts_), size_(size), dotsPerInch_(dotsPerInch) {}

  QPaintEngine* paintEngine() const override { return &engine_; }
  const std::vector<DrawnText>& texts() const { return texts_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return size_.width();
      case PdmHeight:
        return size_.height();
      case PdmWidthMM:
        // Millimetres are pixels * 25.4 / dpi in integers: 2480 px at 300 dpi gives 2480 * 254 /
        // 3000 = 209, truncated.
        return size_.width() * 254 / (10 * dotsPerInch_);
      case PdmHeightMM:
        return size_.height() * 254 / (10 * dotsPerInch_);
      case PdmNumColors:
        return 0x7FFFFFFF;
      case PdmDepth:
        return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return dotsPerInch_;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return 0;
    }
  }

 private:
  class Engine : public QPaintEngine {
   public:
    // Claiming every feature makes the painter pass calls straight to this engine instead of
    // emulating them through other calls.
    explicit Engine(std::vector<DrawnText>& texts) : QPaintEngine(AllFeatures), texts_(texts) {}
    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
      // combinedTransform maps the painter's logical point to device pixels, so translations and
      // scales set by the renderer are reflected in the recorded point.
      texts_.push_back({painter()->combinedTransform().map(at), item.text()});
    }
    Type type() const override { return User; }

   private:
    std::vector<DrawnText>& texts_;
  };

  std::vector<DrawnText> texts_;
  // mutable because paintEngine is const but must return a non-const engine.
  mutable Engine engine_;
  QSize size_;
  int dotsPerInch_;
};

}  // namespace platform::ui::test_support
