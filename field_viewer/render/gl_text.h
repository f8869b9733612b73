#pragma once
// CKorGLText: a text on the scene, drawn with QPainter into a one-bit image
// and handed to glBitmap at a raster position, in the current OpenGL
// colour. Needs a QGuiApplication (fonts) and a current OpenGL context.

#include <QFont>
#include <string>

#include "field_viewer/render/mono_bitmap.h"
#include "field_viewer/scene/view_settings.h"

namespace kor {

// The Qt font of a font description at dpi: a height of 0 is 12 pt, the
// face "TimesET" is a serif face.
QFont FontFromLogFont(const LogFont& f, int dpi);

class CKorGLText {
 public:
  // The default axis font at dpi.
  explicit CKorGLText(int dpi);
  // Kept only: the text takes the current OpenGL colour.
  void SetColor(ColorRef c) { color_ = c; }
  void SetFont(const LogFont& f);
  // The text as a one-bit image; empty for an empty text.
  MonoBitmap RenderTextBitmap(const std::string& text) const;
  // Draws text (UTF-8, at most 9999 bytes) with its lower left corner at
  // the raster position of (x, y, z). Nothing when it cannot be drawn.
  void DrawText(const std::string& text, float x, float y, float z) const;

 private:
  ColorRef color_ = 0;
  int dpi_;
  QFont font_;
};

}  // namespace kor
