#include "field_viewer/ornavu_doc.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>

#include "field_viewer/grid_values_reader.h"
#include "field_viewer/raw_frame_layout.h"
#include "foundation/fields/field_file_header.h"
#include "platform/c_locale.h"
#include "platform/frame_flag.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"

namespace kor {

namespace {

// The header values before anything is read: SI units, a 1 mm grid step.
FieldFileHeader ResetHeader() {
  FieldFileHeader header;
  header.delta = 0.001;
  return header;
}

// A factor that cannot scale anything leaves lengths or times in SI units.
double UsableUnitFactor(double factor) {
  return std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

}  // namespace

COrnavuDoc::COrnavuDoc() : header_(ResetHeader()) {}

COrnavuDoc::~COrnavuDoc() {
  ResetFieldData();
  // Through the descriptor: the file now at the path may be another one.
  if (shownFd_ >= 0) {
    platform::MarkFrameNew(shownFd_);
    close(shownFd_);
  }
}

void COrnavuDoc::ResetFieldData() {
  fieldData_.clear();
  fieldData_.shrink_to_fit();
  error_.Clear();
  header_ = ResetHeader();
  CloseFieldFile();
  CloseFrameDescriptor();
  frameHeaderRead_ = false;
  wholeFrame_ = false;
  rowsNotRaw_ = false;
}

void COrnavuDoc::CloseFieldFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void COrnavuDoc::CloseFrameDescriptor() {
  if (frameFd_ >= 0) close(frameFd_);
  frameFd_ = -1;
}

void COrnavuDoc::FailReading(const std::string& text) {
  error_.SetErrorString(text);
  CloseFieldFile();
}

void COrnavuDoc::FailRowsNotRaw() {
  rowsNotRaw_ = true;
  // Its bytes are no values: none of them stays.
  fieldData_.clear();
  FailReading(kFrameRowsNotRawText);
}

void COrnavuDoc::OpenFieldFile() {
  // The views keep showing the frame read whole last while a reading
  // fails (the file gone for a moment, or a bad frame): its values stay
  // for their commands and texts.
  const bool keeping = wholeFrame_;
  const FieldFileHeader keptHeader = header_;
  std::vector<double> keptValues = keeping ? std::move(fieldData_) : std::vector<double>();
  ResetFieldData();
  ReadFrame();
  if (!error_.IsError()) {
    wholeFrame_ = true;
  } else if (keeping) {
    header_ = keptHeader;
    fieldData_ = std::move(keptValues);
    wholeFrame_ = true;
  }
}

void COrnavuDoc::ReadFrame() {
  if (path_.empty()) {
    error_.SetError("file name is NULL");
    MarkFrameConsumed();
    return;
  }
  // The open never blocks: a FIFO or a device in place of the field file
  // is refused. The frame's descriptor is a duplicate of the stream's, so
  // it outlives the reading and the hand-off marks exactly this frame.
  bool notRegular = false;
  file_ = platform::OpenRegularFile(path_, &notRegular);
  frameFd_ = file_ ? fcntl(fileno(file_), F_DUPFD_CLOEXEC, 0) : -1;
  if (frameFd_ < 0) {
    const std::string reason = platform::OpenFailureReason(notRegular, errno);
    CloseFieldFile();
    error_.SetErrorString(
        platform::FormatC("can't open data file {%s}: %s", path_.c_str(), reason.c_str()));
    MarkFrameConsumed();
    return;
  }
  ReadFieldHeader();
  AllocFieldArray();
  ReadFieldData();
  CloseFieldFile();
}

void COrnavuDoc::ReadFieldHeader() {
  if (error_.IsError() || file_ == nullptr) return;
  // What is read before a failure stays readable.
  const bool whole = ReadFieldFileHeader(file_, header_);
  frameHeaderRead_ = whole;
  header_.longUnitFactor = UsableUnitFactor(header_.longUnitFactor);
  header_.timeUnitFactor = UsableUnitFactor(header_.timeUnitFactor);
  if (!whole) {
    FailReading(kFieldFileBadHeaderText);
  } else if (!std::isfinite(header_.delta) || header_.delta <= 0.0) {
    FailReading(platform::FormatC("bad data file Delta = %lg", header_.delta));
  } else if (!std::isfinite(header_.xMin)) {
    FailReading(platform::FormatC("bad data file Xmin = %lg", header_.xMin));
  } else if (!std::isfinite(header_.yMin)) {
    FailReading(platform::FormatC("bad data file Ymin = %lg", header_.yMin));
  }
}

void COrnavuDoc::AllocFieldArray() {
  if (error_.IsError() || file_ == nullptr) return;
  if (header_.nX < 2)
    return FailReading(platform::FormatC("bad data file nX = %d < 2", header_.nX));
  if (header_.nY < 2)
    return FailReading(platform::FormatC("bad data file nY = %d < 2", header_.nY));
  const int64_t count = GridValueCount(header_.nX, header_.nY);
  if (count > kMaxGridValues) {
    return FailReading(
        platform::FormatC("bad data file nX*nY = %lld too big", static_cast<long long>(count)));
  }
  // Checked before the allocation, so no size from the header allocates more
  // than the file holds.
  if (header_.accuracy != 4 && header_.accuracy != 8) {
    return FailReading(
        platform::FormatC("abnormal accuracy [%d], but must be 4 or 8", header_.accuracy));
  }
  switch (CheckFrameRows(file_, header_.nX, header_.nY, header_.accuracy)) {
    case FrameRows::kNotRaw:
      return FailRowsNotRaw();
    case FrameRows::kMisfit:
      return FailReading(GridMisfitText(header_.nX, header_.nY, header_.accuracy,
                                        GridDataBytes(header_.nX, header_.nY, header_.accuracy),
                                        BytesLeftInFile(file_)));
    case FrameRows::kRaw:
      break;
  }
  if (!FileHoldsGrid(file_, header_.nX, header_.nY, header_.accuracy))
    return FailReading("when read data file");
  if (!AllocateGrid(header_.nX, header_.nY, fieldData_)) {
    return FailReading(
        platform::FormatC("allocation memory for double array[%d]", static_cast<int>(count)));
  }
}

void COrnavuDoc::ReadFieldData() {
  if (error_.IsError() || file_ == nullptr || fieldData_.empty()) return;
  FrameRowsSeen seen;
  if (!ReadGridValues(file_, header_.nX, header_.nY, header_.accuracy, fieldData_.data(), &seen))
    FailReading("when read data file");
  else if (seen.allText)
    FailRowsNotRaw();
  else if (!seen.Raw())
    FailMisplacedRows();
}

void COrnavuDoc::FailMisplacedRows() {
  // Rows that are not where the header puts them hold no values either.
  fieldData_.clear();
  FailReading(RowSeparatorsText(header_.nX));
}

}  // namespace kor
