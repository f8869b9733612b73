/*
 * Builds the status text from the step number, and from the time divided by the unit scale and
 * followed by the unit name.
 */
#include "field_viewer/frame_time_text.h"

#include "platform/c_locale.h"

namespace kor {

std::string FrameTimeText(const COrnavuDoc& doc) {
  return platform::FormatC("nT = %d ; t = %lg %s;", doc.GetStepNumber(),
                           doc.GetTime() / doc.GetTimeUnitScale(), doc.GetTimeUnitName().c_str());
}

}  // namespace kor
