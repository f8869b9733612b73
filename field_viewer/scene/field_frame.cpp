/*
 * Fills a FieldFrame from the document's getters, one field each; values takes the document's
 * pointer rather than a copy of the grid.
 */
#include "field_viewer/scene/field_frame.h"

#include "field_viewer/ornavu_doc.h"

namespace kor {

FieldFrame FrameOf(const COrnavuDoc& doc) {
  FieldFrame f;
  f.nX = doc.GetNX();
  f.nY = doc.GetNY();
  f.delta = doc.GetDelta();
  f.xMin = doc.GetXmin();
  f.yMin = doc.GetYmin();
  f.values = doc.GetFieldData();
  f.longUnitScale = doc.GetLongUnitScale();
  f.longUnitName = doc.GetLongUnitName();
  return f;
}

}  // namespace kor
