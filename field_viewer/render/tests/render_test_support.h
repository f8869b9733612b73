#pragma once
// What the pixel tests share: the Qt application for fonts, an offscreen
// context, and the camera worked out independently of GLU: a point of the
// scene with the default translation and no rotation, seen through a
// 30-degree perspective, lands on pixel (px, py) of the image.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "field_viewer/render/egl_offscreen_context.h"
#include "field_viewer/render/field_renderer.h"

using namespace kor;

namespace render_test {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 240;

// One application for the whole test program, without a display. It lives
// until the process ends: Qt's own statics must outlive it.
inline void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "field_viewer_render_tests";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  // Qt took LC_NUMERIC from the environment: texts carry C-locale numbers.
  std::setlocale(LC_NUMERIC, "C");
}

struct Pixel {
  int x;    // column, from the left
  int row;  // image row, from the top
};

// Where (x, y, z) in drawing coordinates shows, with the scene translated
// by (−0.25, −0.25, −4.5).
inline Pixel Project(double x, double y, double z, int width = kWidth, int height = kHeight) {
  const double f = 1.0 / std::tan(15.0 * std::numbers::pi / 180.0);
  const double aspect = static_cast<double>(width) / height;
  const double xe = x - 0.25, ye = y - 0.25, ze = z - 4.5;
  const double ndcX = f / aspect * xe / -ze;
  const double ndcY = f * ye / -ze;
  const double px = (ndcX + 1.0) / 2.0 * width;
  const double py = (ndcY + 1.0) / 2.0 * height;
  return Pixel{static_cast<int>(std::floor(px)), height - 1 - static_cast<int>(std::floor(py))};
}

// A colour component c (0..255) as the frame buffer holds it after the
// c / 256 rule, weighted by alpha over what was there.
inline double Byte(int c, double alpha = 1.0, double under = 0.0) {
  return alpha * c * 255.0 / 256.0 + (1.0 - alpha) * under;
}

inline void ExpectPixel(const QImage& image, Pixel p, double r, double g, double b,
                        double tolerance = 2.0) {
  ASSERT_TRUE(p.x >= 0 && p.x < image.width() && p.row >= 0 && p.row < image.height())
      << p.x << "," << p.row;
  const QRgb c = image.pixel(p.x, p.row);
  EXPECT_NEAR(qRed(c), r, tolerance) << "at " << p.x << "," << p.row;
  EXPECT_NEAR(qGreen(c), g, tolerance) << "at " << p.x << "," << p.row;
  EXPECT_NEAR(qBlue(c), b, tolerance) << "at " << p.x << "," << p.row;
}

// Pixels within 2 of colour c at alpha over black.
inline int CountColour(const QImage& image, std::uint32_t c, double alpha = 1.0) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      n += std::abs(qRed(p) - Byte(c & 0xFF, alpha)) <= 2 &&
           std::abs(qGreen(p) - Byte((c >> 8) & 0xFF, alpha)) <= 2 &&
           std::abs(qBlue(p) - Byte((c >> 16) & 0xFF, alpha)) <= 2;
    }
  }
  return n;
}

// Pixels that are not black.
inline int CountLit(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) != 0;
  }
  return n;
}

// A test with a current 320 × 240 context (Mesa's surfaceless platform).
class PixelTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApplication();
    ASSERT_TRUE(context_.Create(kWidth, kHeight)) << context_.Error();
    InitContextState();
  }
  QImage Draw(const ViewSettings& s, const FieldScene& scene) {
    FieldFrame frame;
    frame.longUnitScale = 0.001;
    frame.longUnitName = "mm";
    RenderScene(s, scene, frame, RenderTarget{kWidth, kHeight, 96});
    return context_.ReadPixels();
  }
  EglOffscreenContext context_;
};

}  // namespace render_test
