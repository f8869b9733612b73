#pragma once
// The field viewer's document in the window layer: one field file, read by
// COrnavuDoc, and the timer side of the frame hand-off shared by all views
// of the file (each view's 50 ms tick updates every view of it).

#include <string>

#include "field_viewer/field_frame_follower.h"
#include "field_viewer/ornavu_doc.h"
#include "platform/ui/document.h"

namespace kor {

class FieldDocument : public platform::ui::Document {
 public:
  // Opening only checks that the file can be read: the first update of the
  // view reads the frame. A field file whose frame is bad still opens, its
  // view shows the error.
  bool OpenFile(const std::string& path, std::string& errorText) override;

  COrnavuDoc& frame() { return frame_; }
  FieldFrameFollower& follower() { return follower_; }

 private:
  // Declared first, so it ends last: the views leave the follower before
  // the document goes, and the frame's flag is reset on the way out.
  COrnavuDoc frame_;
  FieldFrameFollower follower_;
};

}  // namespace kor
