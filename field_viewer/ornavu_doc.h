#pragma once
// COrnavuDoc: one field file of a solver (the document's path) and the one
// frame read from it last, as a grid of doubles with its header values.
// Together with its views it is the viewer's side of the frame hand-off
// (platform/frame_flag.h): each view re-reads the file while the frame is
// new, and once every counted view has shown it the document marks it shown
// on the descriptor it read the frame from, so that a newer frame renamed
// in meanwhile stays new. The document never writes the field file, and it
// changes the mode only of a file whose header read as a field frame's:
// another file named as a document (a text, a script) keeps its bits.
//
// Reading errors are texts in the error holder; the file is closed before
// any public operation returns. A document without a path takes no part in
// the hand-off.

#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/fields/field_file_header.h"
#include "platform/file_identity.h"

namespace kor {

class COrnavuDoc {
 public:
  COrnavuDoc();
  // Reset, then the frame this document marked shown last counts as new
  // again for a later viewer (a flag it did not set stays).
  virtual ~COrnavuDoc();
  COrnavuDoc(const COrnavuDoc&) = delete;
  COrnavuDoc& operator=(const COrnavuDoc&) = delete;

  void SetPathName(const std::string& path) { path_ = path; }
  const std::string& GetPathName() const { return path_; }

  // Reads the frame from the file named by the path. When that fails, the
  // error is set and the frame read whole before stays, values and grid;
  // without one, what was read before the failure and reset values.
  void OpenFieldFile();
  // The steps of OpenFieldFile; each returns at once when an error is set.
  void ReadFieldHeader();
  void AllocFieldArray();
  void ReadFieldData();
  // Frees the data, clears the error, resets every value, closes the file
  // and forgets the descriptor of the last frame.
  void ResetFieldData();
  void CloseFieldFile();

  const CKorLibError& GetError() const { return error_; }
  // A frame read whole is held (also after a later reading failed).
  bool HoldsFrame() const { return wholeFrame_; }
  // The last reading found a frame whose rows are not raw values (written
  // with a text format): it is refused as a frame the viewer cannot read.
  bool RowsNotRaw() const { return rowsNotRaw_; }
  // The last reading found a frame, its header read as a field frame's, and
  // refused it: rows not raw, a grid that does not fit the file, a header
  // value no grid can have.
  bool FrameRefused() const { return error_.IsError() && frameHeaderRead_; }

  // The frame held (see OpenFieldFile).
  int GetNX() const { return header_.nX; }
  int GetNY() const { return header_.nY; }
  int GetStepNumber() const { return header_.stepNumber; }
  double GetTime() const { return header_.time; }
  double GetDelta() const { return header_.delta; }
  double GetXmin() const { return header_.xMin; }
  double GetYmin() const { return header_.yMin; }
  int GetAccuracy() const { return header_.accuracy; }
  double GetLongUnitScale() const { return header_.longUnitFactor; }
  double GetTimeUnitScale() const { return header_.timeUnitFactor; }
  std::string GetLongUnitName() const { return header_.longUnitName; }
  std::string GetTimeUnitName() const { return header_.timeUnitName; }
  // nX·nY values, X fastest (column i, row j at i + nX·j); null when none.
  const double* GetFieldData() const { return fieldData_.empty() ? nullptr : fieldData_.data(); }

  // Index of the grid node whose cell holds (x, y) in metres, column and row
  // clamped into the grid; 0 without a frame read whole.
  int GridIndexAt(double x, double y) const;
  // The value there; 0.0 outside the grid or without a frame read whole.
  double FieldValueAt(double x, double y) const;

  // Hand-off counts: a view that takes part adds itself from its initial
  // update and releases itself when its window goes; both reset the pending
  // count to the new view count.
  void AddViewRef();
  void ReleaseViewRef();
  int GetViewCount() const { return viewCount_; }
  int GetPendingCount() const { return pendingCount_; }
  // True while the frame on disk is marked shown (and for a document
  // without a path); a missing file counts as new. A frame that could not
  // be marked (another user's file, a read-only mount) or a file that is
  // not a field frame counts as shown while the file is unchanged: same
  // file, write time and size.
  bool IsFrameConsumed() const;
  // One view has shown the frame; the last one marks it shown on the
  // descriptor of the frame read last (nothing when there is none, and
  // only when its header read as a field frame's).
  void MarkFrameConsumed();

 protected:
  // Sets the shown flag on the frame's descriptor; false when it cannot.
  // setNow: the flag was clear and this call set it.
  virtual bool SetShownFlag(int fd, bool* setNow);

 private:
  // OpenFieldFile after the reset.
  void ReadFrame();
  void CloseFrameDescriptor();
  // Keeps a descriptor of the frame whose flag this document set last.
  void KeepShownDescriptor(int fd);
  // Sets the error and closes the file (the read steps' failure).
  void FailReading(const std::string& text);
  void FailRowsNotRaw();
  void FailMisplacedRows();

  CKorLibError error_;
  int viewCount_ = 0;
  int pendingCount_ = 0;
  // The header values of the frame (Delta 0.001 m and SI units after a reset).
  FieldFileHeader header_;
  std::vector<double> fieldData_;
  bool wholeFrame_ = false;       // the values are a frame read whole
  bool rowsNotRaw_ = false;       // the last frame's rows were not raw values
  std::FILE* file_ = nullptr;     // open only inside OpenFieldFile
  int frameFd_ = -1;              // the frame read last, kept for the hand-off
  bool frameHeaderRead_ = false;  // its header read as a field frame's
  int shownFd_ = -1;              // the frame whose flag this document set last
  // The last frame shown whose flag could not be set.
  std::optional<platform::FileIdentity> unmarkedFrame_;
  std::string path_;
};

}  // namespace kor
