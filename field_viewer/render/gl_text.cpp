/*
 * Turns strings into glBitmap calls. FontFromLogFont converts a font description to a QFont.
 * RenderTextBitmap paints the text white on a black grey image and packs it with PackMonoBitmap.
 * DrawText sets the raster position and blits, so the text takes the current GL colour. Each
 * CKorGLText keeps its dpi and a font; the colour given to SetColor is stored but never used when
 * drawing.
 */
#include "field_viewer/render/gl_text.h"

#include <GL/gl.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace kor {

namespace {
constexpr std::size_t kMaxTextLength = 9999;
}

QFont FontFromLogFont(const LogFont& f, int dpi) {
  QFont font(QString::fromStdString(f.faceName));
  if (f.faceName == "TimesET") {
    font.setFamily(QStringLiteral("Serif"));
    font.setStyleHint(QFont::Serif);
  }
  // A negative height counts by its size; 0 means 12 points at dpi, in whole pixels: at 96 dpi,
  // 12·96/72 = 16. Any result below 1 becomes 1.
  const int pixels = f.height != 0 ? (f.height < 0 ? -f.height : f.height) : 12 * dpi / 72;
  font.setPixelSize(pixels > 0 ? pixels : 1);
  // Weights above 1000 are clamped to 1000; a weight of 0 or less keeps the font's default.
  if (f.weight > 0) font.setWeight(static_cast<QFont::Weight>(f.weight > 1000 ? 1000 : f.weight));
  font.setItalic(f.italic != 0);
  font.setUnderline(f.underline != 0);
  font.setStrikeOut(f.strikeOut != 0);
  // One bit per pixel: no grey edges to lose.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

CKorGLText::CKorGLText(int dpi) : dpi_(dpi), font_(FontFromLogFont(DefaultAxisFont(dpi), dpi)) {}

void CKorGLText::SetFont(const LogFont& f) {
  font_ = FontFromLogFont(f, dpi_);
}

MonoBitmap CKorGLText::RenderTextBitmap(const std::string& text) const {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics(font_);
  const int width = metrics.horizontalAdvance(s);
  const int height = metrics.height();
  // An empty string or zero metrics gives an empty bitmap, and DrawText then draws nothing.
  if (s.isEmpty() || width <= 0 || height <= 0) return {};
  QImage image(width, height, QImage::Format_Grayscale8);
  image.fill(0);
  {
    QPainter painter(&image);
    painter.setFont(font_);
    painter.setPen(Qt::white);
    // The baseline sits at the ascent, so the tallest glyphs start at the image's top row.
    painter.drawText(0, metrics.ascent(), s);
  }
  return PackMonoBitmap(image.constBits(), width, height, static_cast<int>(image.bytesPerLine()));
}

void CKorGLText::DrawText(const std::string& text, float x, float y, float z) const {
  const MonoBitmap b =
      RenderTextBitmap(text.size() > kMaxTextLength ? text.substr(0, kMaxTextLength) : text);
  if (b.bits.empty()) return;
  // The unpack alignment goes back afterwards: Qt's painter on the same
  // context uploads its glyphs with the default alignment of 4.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glRasterPos3f(x, y, z);
  // An origin of y 2 puts the bitmap 2 pixels below the raster position; the raster then moves
  // right by width + 2 pixels.
  glBitmap(b.width, b.height, 0.0f, 2.0f, static_cast<float>(b.width + 2), 0.0f, b.bits.data());
  glPopClientAttrib();
}

}  // namespace kor
