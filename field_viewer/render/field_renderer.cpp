/*
 * Holds the fixed-function state setup and the drawing of one frame. RenderScene copies the
 * settings and swaps in the window the scene was built for, then sets viewport and projection,
 * turns on blending, clears, and applies the translation and rotations. It then calls the six
 * layer routines in order with one shared DrawContext. AxisText and SetColor, which the draw files
 * share, are defined here as well.
 */
#include "field_viewer/render/field_renderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "field_viewer/render/draw_layers.h"
#include "field_viewer/scene/color_mapping.h"

namespace kor {

void InitContextState() {
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
}

double ProjectionAspect(int width, int height) {
  // For example, 640 × 480 gives 1.333.
  return height == 0 ? 1.0 : static_cast<double>(width) / height;
}

void SetViewportAndProjection(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Only depths between 3 and 7 in front of the camera survive clipping, so the scene has to be
  // moved into that range (the tests use ZTranslate −5).
  gluPerspective(30.0, ProjectionAspect(width, height), 3.0, 7.0);
  glMatrixMode(GL_MODELVIEW);
}

CKorGLText DrawContext::AxisText() const {
  CKorGLText text(dpi);
  text.SetColor(s.ColorAxies);
  text.SetFont(s.FontAxies);
  return text;
}

void SetColor(const GLColor& color) {
  glColor4f(color.r, color.g, color.b, color.a);
}

void RenderScene(const ViewSettings& settings, const FieldScene& scene, const FieldFrame& frame,
                 const RenderTarget& target) {
  if (scene.Error.IsError()) return;
  // Drawn in the window the scene was built in, inside the grid.
  ViewSettings s = settings;
  // The copy leaves the caller's settings untouched; the layers and the mapping see the scene's
  // window.
  s.Xmin = scene.WindowXmin;
  s.Xmax = scene.WindowXmax;
  s.Ymin = scene.WindowYmin;
  s.Ymax = scene.WindowYmax;
  SetViewportAndProjection(target.width, target.height);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glPushMatrix();
  // Translate, then rotate about X, Y and Z: as GL composes matrices, a vertex is turned about Z
  // first, then Y, then X, and is translated last.
  glTranslatef(s.XTranslate, s.YTranslate, s.ZTranslate);
  glRotatef(s.XAngle, 1.0f, 0.0f, 0.0f);
  glRotatef(s.YAngle, 0.0f, 1.0f, 0.0f);
  glRotatef(s.ZAngle, 0.0f, 0.0f, 1.0f);

  // The mapping is built from the copy, so it uses the scene's window bounds.
  const DrawContext c{s, scene, frame, SceneMapping(s, scene), target.dpi};
  DrawField(c);
  DrawEps(c);
  DrawTopology(c);
  DrawAxes(c);
  DrawScales(c);
  DrawTopologySizes(c);

  glPopMatrix();
  // Waits until drawing completes, so that pixels read right after hold the full frame.
  glFinish();
  glDisable(GL_BLEND);
}

}  // namespace kor
