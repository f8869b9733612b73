#pragma once
// The field view's picture with OpenGL 1.1 and GLU, drawn into whatever
// context is current: a perspective camera (30 degrees, near 3, far 7)
// looking at the scene translated and rotated by the settings, in which the
// field, the permittivity grid, the topology, the axes, the scales and the
// size arrows are drawn from the scene's arrays, in this order. Colours and
// depth rules are the view's own: later layers blend over earlier ones at
// their fixed heights.

#include "field_viewer/scene/field_frame.h"
#include "field_viewer/scene/field_scene.h"
#include "field_viewer/scene/view_settings.h"

namespace kor {

// The state a new context gets once: depth cleared to 1, depth test on.
void InitContextState();
// Viewport of width × height and the projection; a height of 0 gives the
// aspect 1.
void SetViewportAndProjection(int width, int height);
double ProjectionAspect(int width, int height);

struct RenderTarget {
  int width = 0;
  int height = 0;
  int dpi = 96;  // for the default font size
};

// The whole picture; nothing while the scene's error is set. frame gives
// the length unit of the size labels. The caller shows the back buffer.
void RenderScene(const ViewSettings& s, const FieldScene& scene, const FieldFrame& frame,
                 const RenderTarget& target);

}  // namespace kor
