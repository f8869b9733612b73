#pragma once
// The field view's time text of a frame (the second status pane):
// "nT = %d ; t = %lg %s;" in the frame's time unit. Eight-bit unit names
// pass through; the window converts the text for display.

#include <string>

#include "field_viewer/ornavu_doc.h"

namespace kor {

std::string FrameTimeText(const COrnavuDoc& doc);

}  // namespace kor
