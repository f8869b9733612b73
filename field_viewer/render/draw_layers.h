#pragma once
// The drawing routines of the field view's layers (immediate mode, one
// primitive per cell). Each draws nothing when its flags are off or its
// arrays are missing; 2-D forms at their fixed heights, 3-D forms at the
// points' heights.

#include "field_viewer/render/gl_text.h"
#include "field_viewer/scene/color_mapping.h"
#include "field_viewer/scene/field_frame.h"
#include "field_viewer/scene/field_scene.h"
#include "field_viewer/scene/scene_mapping.h"
#include "field_viewer/scene/view_settings.h"

namespace kor {

struct DrawContext {
  const ViewSettings& s;
  const FieldScene& scene;
  const FieldFrame& frame;
  SceneMapping map;
  int dpi;

  // A text object in ColorAxies and FontAxies, made afresh per routine.
  CKorGLText AxisText() const;
};

void DrawField(const DrawContext& c);
void DrawEps(const DrawContext& c);
void DrawTopology(const DrawContext& c);
void DrawAxes(const DrawContext& c);
void DrawScales(const DrawContext& c);
void DrawTopologySizes(const DrawContext& c);

// glColor4f of a colour.
void SetColor(const GLColor& color);

}  // namespace kor
