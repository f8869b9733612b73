#pragma once
// Building the scene of one view from a field frame and its topology. Each
// step returns at once while the scene's error is set; an error is a text
// in the scene's error holder followed by scene.RedrawNow.
//
// Mends of the plain rules: the window is kept inside the grid before any
// indexing; a range of zero width is widened symmetrically (by the float
// minimum, or by a tiny part of the value where that would vanish); NaN
// values widen no range and are drawn at the bottom; the permittivity layer
// is built only when the topology grid covers the field window; the value
// marker is placed only in windows of at least 3 × 3 points.

#include "field_viewer/scene/field_frame.h"
#include "field_viewer/scene/field_scene.h"
#include "field_viewer/scene/view_settings.h"

namespace kor {

// The whole scene: window, ranges, field heights and positions, marker,
// permittivity mesh, topology cells, size arrows, level values. The window
// is kept inside the grid on a copy (scene.Window*): s keeps the user's
// window, so a frame of a smaller grid does not shrink it for the frames
// after it. An automatic axis stores the whole grid as its window; the
// automatic value ranges are stored too.
void BuildFieldMesh(ViewSettings& s, FieldScene& scene, const FieldFrame& frame);
void BuildEpsMesh(ViewSettings& s, FieldScene& scene);
// The visible topology cells and input labels, then the size arrows.
void BuildTopologyCells(const ViewSettings& s, FieldScene& scene, double longUnitScale);
// The visible size arrows in drawing coordinates, Length in length units.
void BuildTopologySizes(const ViewSettings& s, FieldScene& scene, double longUnitScale);
// The 20 values of the level dialog (see level_values.cpp).
void SetLevelValues(const ViewSettings& s, FieldScene& scene);

// The topology beside the field file fieldPath: the ".tt" name, the file
// and, when topology lines or cells are shown, the block outlines with the
// grid step delta. Nothing when no topology or permittivity layer is shown.
void LoadTopology(const ViewSettings& s, FieldScene& scene, const std::string& fieldPath,
                  double delta);

// Leaves the loaded topology out (blocks, outlines and grids) when its
// header's Delta, Xmin, Ymin, nX or nY are not the field frame's: a file
// of another task beside the field file would be laid over it cell for
// cell. The status text that says so; empty when the topology is kept or
// none is loaded.
std::string LeaveOutTopologyOfAnotherGrid(FieldScene& scene, const FieldFrame& frame);

// Whether a block kind is shown with the settings' boundary flags (kinds
// other than 0, 100..105 and 107 never are).
bool IsKindShown(const ViewSettings& s, int kind);
// [low, high] of zero width widened symmetrically about high.
void WidenZeroRange(double& low, double& high);

}  // namespace kor
