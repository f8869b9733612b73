#include "field_viewer/ornavu_doc.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>

#include "field_viewer/grid_values_reader.h"
#include "foundation/field_file_header.h"
#include "platform/c_locale.h"
#include "platform/frame_flag.h"

namespace {

// A factor that cannot scale anything leaves lengths or times in SI units.
double UsableUnitFactor(double factor) { return std::isfinite(factor) && factor > 0.0 ? factor : 1.0; }

}  // namespace

COrnavuDoc::COrnavuDoc() { ResetValues(); }

COrnavuDoc::~COrnavuDoc() {
  ResetFieldData();
  if (!path_.empty()) platform::MarkFrameNew(path_);
}

void COrnavuDoc::ResetValues() {
  longUnitName_ = "m";
  longUnitFactor_ = 1.0;
  timeUnitName_ = "s";
  timeUnitFactor_ = 1.0;
  nX_ = 0;
  nY_ = 0;
  stepNumber_ = 0;
  time_ = 0.0;
  delta_ = 0.001;
  xMin_ = 0.0;
  yMin_ = 0.0;
  accuracy_ = 8;
}

void COrnavuDoc::ResetFieldData() {
  fieldData_.clear();
  fieldData_.shrink_to_fit();
  error_.Clear();
  ResetValues();
  CloseFieldFile();
  CloseFrameDescriptor();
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

void COrnavuDoc::OpenFieldFile() {
  ResetFieldData();
  if (path_.empty()) {
    error_.SetError("file name is NULL");
    MarkFrameConsumed();
    return;
  }
  // The stream reads through its own duplicate, so the frame's descriptor
  // outlives the reading and the hand-off marks exactly this frame.
  frameFd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  const int streamFd = frameFd_ >= 0 ? fcntl(frameFd_, F_DUPFD_CLOEXEC, 0) : -1;
  file_ = streamFd >= 0 ? fdopen(streamFd, "rb") : nullptr;
  if (file_ == nullptr) {
    if (streamFd >= 0) close(streamFd);
    error_.SetErrorString(platform::FormatC("can't open data file {%s}", path_.c_str()));
    CloseFrameDescriptor();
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
  FieldFileHeader header;
  header.stepNumber = stepNumber_;
  header.time = time_;
  header.delta = delta_;
  header.xMin = xMin_;
  header.yMin = yMin_;
  header.accuracy = accuracy_;
  header.longUnitName = longUnitName_;
  header.longUnitFactor = longUnitFactor_;
  header.timeUnitName = timeUnitName_;
  header.timeUnitFactor = timeUnitFactor_;
  header.nX = nX_;
  header.nY = nY_;
  const bool whole = ReadFieldFileHeader(file_, header);
  // What was read before a failure stays readable.
  stepNumber_ = header.stepNumber;
  time_ = header.time;
  delta_ = header.delta;
  xMin_ = header.xMin;
  yMin_ = header.yMin;
  accuracy_ = header.accuracy;
  longUnitName_ = header.longUnitName;
  longUnitFactor_ = UsableUnitFactor(header.longUnitFactor);
  timeUnitName_ = header.timeUnitName;
  timeUnitFactor_ = UsableUnitFactor(header.timeUnitFactor);
  nX_ = header.nX;
  nY_ = header.nY;
  if (!whole) {
    FailReading(kFieldFileBadHeaderText);
  } else if (!std::isfinite(delta_) || delta_ <= 0.0) {
    FailReading(platform::FormatC("bad data file Delta = %lg", delta_));
  } else if (!std::isfinite(xMin_)) {
    FailReading(platform::FormatC("bad data file Xmin = %lg", xMin_));
  } else if (!std::isfinite(yMin_)) {
    FailReading(platform::FormatC("bad data file Ymin = %lg", yMin_));
  }
}

void COrnavuDoc::AllocFieldArray() {
  if (error_.IsError() || file_ == nullptr) return;
  if (nX_ < 2) return FailReading(platform::FormatC("bad data file nX = %d < 2", nX_));
  if (nY_ < 2) return FailReading(platform::FormatC("bad data file nY = %d < 2", nY_));
  const int64_t count = GridValueCount(nX_, nY_);
  if (count > kMaxGridValues) {
    return FailReading(platform::FormatC("bad data file nX*nY = %lld too big", static_cast<long long>(count)));
  }
  // Checked before the allocation, so no size from the header allocates more
  // than the file holds.
  if (accuracy_ != 4 && accuracy_ != 8) {
    return FailReading(platform::FormatC("abnormal accuracy [%d], but must be 4 or 8", accuracy_));
  }
  if (!FileHoldsGrid(file_, nX_, nY_, accuracy_)) return FailReading("when read data file");
  if (!AllocateGrid(nX_, nY_, fieldData_)) {
    return FailReading(platform::FormatC("allocation memory for double array[%d]", static_cast<int>(count)));
  }
}

void COrnavuDoc::ReadFieldData() {
  if (error_.IsError() || file_ == nullptr || fieldData_.empty()) return;
  if (!ReadGridValues(file_, nX_, nY_, accuracy_, fieldData_.data())) FailReading("when read data file");
}
