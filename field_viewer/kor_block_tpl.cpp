/*
 * Reads a topology file in a fixed order: the signature line, the block-list marker, the block
 * list through the base class, seven tagged header values, the permittivity grid and then up to
 * three plasma grids. Load clears the object, reads the file and copies the reader's error to the
 * caller. Each failure sets a message in error_ that names the file.
 */
#include "field_viewer/kor_block_tpl.h"

#include <string_view>

#include "field_viewer/grid_values_reader.h"
#include "platform/c_locale.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"
#include "platform/text_lines.h"

namespace kor {

namespace {

constexpr std::string_view kTopologySignature = "#KOR_TopologyOutputFile FormVer2.0 2000";
constexpr std::string_view kBlockListBegin = "#BlockListBegin";
constexpr size_t kHeaderLineLimit = 9999;
constexpr int kValueBytes = 8;

// The next line when it begins with tag; value points behind the tag.
bool ReadTaggedLine(std::FILE* file, std::string_view tag, std::string& line, const char*& value) {
  if (platform::ReadLineBounded(file, line, kHeaderLineLimit) != platform::LineRead::kLine)
    return false;
  // A line shorter than the tag compares unequal and is refused.
  if (line.compare(0, tag.size(), tag) != 0) return false;
  value = line.c_str() + tag.size();
  return true;
}

template <typename T>
bool ReadTaggedValue(std::FILE* file, std::string_view tag, const char* format, T& out) {
  std::string line;
  const char* value = nullptr;
  if (!ReadTaggedLine(file, tag, line, value)) return false;
  T parsed{};
  // A tagged line with nothing parsable after its tag still counts as read, so it does not fail
  // the header.
  if (platform::SscanfC(value, format, &parsed) == 1) out = parsed;  // else the reset value stays
  return true;
}

void FreeGrid(std::vector<double>& grid) {
  grid.clear();
  // shrink_to_fit asks for the memory to be released as well, not only for the vector to be
  // emptied.
  grid.shrink_to_fit();
}

}  // namespace

CKorBlockTpl::CKorBlockTpl() = default;

void CKorBlockTpl::Load(const std::string& fileName, CKorLibError& callerError) {
  // When the caller's error is already set, the object keeps its previous contents.
  if (callerError.IsError()) return;
  Clear();
  SetFileName(fileName);
  ReadTopologyFile();
  callerError.CopyFrom(error_);
}

void CKorBlockTpl::Clear() {
  error_.Clear();
  fileName_.clear();
  stepNumber_ = 0;
  time_ = 0.0;
  delta_ = 1.0;
  xMin_ = 0.0;
  yMin_ = 0.0;
  nX_ = 0;
  nY_ = 0;
  for (auto* grid : {&permittivity_, &gridN_, &gridY_, &gridB_}) FreeGrid(*grid);
  plasmaGrids_ = 0;
  CKorVXH_BlockList::Clear();
}

const double* CKorBlockTpl::GetGrid(int selector) const {
  const std::vector<double>* grid = &permittivity_;
  // An absent plasma grid leaves the permittivity grid selected.
  if (selector == kGridN && !gridN_.empty()) grid = &gridN_;
  if (selector == kGridY && !gridY_.empty()) grid = &gridY_;
  if (selector == kGridB && !gridB_.empty()) grid = &gridB_;
  return grid->empty() ? nullptr : grid->data();
}

std::string CKorBlockTpl::BadFileText() const {
  return platform::FormatC("Bad topology file %s", fileName_.c_str());
}

bool CKorBlockTpl::ReadHeader(std::FILE*& file) {
  std::string line;
  const char* value = nullptr;
  if (!ReadTaggedLine(file, kTopologySignature, line, value)) return false;
  if (!ReadTaggedLine(file, kBlockListBegin, line, value)) return false;
  // Closes and nulls the stream when the list is bad.
  ReadBlockList(file, error_);
  if (error_.IsError()) return false;
  // Each tag ends with a space. The chain stops at the first line that is missing or differs, and
  // later values keep the defaults set by Clear.
  return ReadTaggedValue(file, "#KORGROFLD_nT ", "%d", stepNumber_) &&
         ReadTaggedValue(file, "#KORGROFLD_Time ", "%lg", time_) &&
         ReadTaggedValue(file, "#KORGROFLD_Delta ", "%lg", delta_) &&
         ReadTaggedValue(file, "#KORGROFLD_Xmin ", "%lg", xMin_) &&
         ReadTaggedValue(file, "#KORGROFLD_Ymin ", "%lg", yMin_) &&
         ReadTaggedValue(file, "#KORGROFLD_nX ", "%d", nX_) &&
         ReadTaggedValue(file, "#KORGROFLD_nY ", "%d", nY_);
}

void CKorBlockTpl::ReadTopologyFile() {
  if (error_.IsError()) return;
  if (fileName_.empty()) {
    error_.SetError("Topology file name (*.tt) is NULL");
    return;
  }
  // A FIFO or a device in place of the file would block the open.
  bool notRegular = false;
  std::FILE* file = platform::OpenRegularFile(fileName_, &notRegular);
  if (file == nullptr) {
    const std::string reason = platform::OpenFailureReason(notRegular, errno);
    error_.SetErrorString(
        platform::FormatC("Can't open topology file %s: %s", fileName_.c_str(), reason.c_str()));
    return;
  }
  if (!ReadHeader(file)) {
    error_.SetErrorString(BadFileText());
  } else if (nX_ < 2 || nY_ < 2 || GridValueCount(nX_, nY_) > kMaxGridValues) {
    error_.SetErrorString(BadFileText() + " - allocation memory error nX or nY < 2, or nX*nY < 4");
  } else if (!FileHoldsGrid(file, nX_, nY_, kValueBytes)) {
    error_.SetErrorString(BadFileText());
  } else if (!AllocateGrid(nX_, nY_, permittivity_)) {
    error_.SetErrorString(BadFileText() + " - allocation memory error nX or nY < 2, or nX*nY < 4");
  } else if (!ReadGridValues(file, nX_, nY_, kValueBytes, permittivity_.data())) {
    error_.SetErrorString(BadFileText());
  } else {
    // The plasma grids are tried only after the whole permittivity grid was read.
    ReadPlasmaGrids(file);
  }
  // ReadBlockList may already have closed the stream and nulled it, so only a stream that is still
  // open is closed here.
  if (file) std::fclose(file);
}

void CKorBlockTpl::ReadPlasmaGrids(std::FILE* file) {
  // Missing or short grids are the H-mode's file or a file still being
  // written: no plasma, no error.
  plasmaGrids_ = 1;
  for (auto* grid : {&gridN_, &gridY_, &gridB_}) {
    if (!FileHoldsGrid(file, nX_, nY_, kValueBytes) || !AllocateGrid(nX_, nY_, *grid) ||
        !ReadGridValues(file, nX_, nY_, kValueBytes, grid->data())) {
      plasmaGrids_ = 0;
      break;
    }
  }
  if (plasmaGrids_ == 0) {
    // When N and Y were read but B is short, all three are freed, so GetGrid falls back to
    // permittivity for every selector.
    for (auto* grid : {&gridN_, &gridY_, &gridB_}) FreeGrid(*grid);
  }
}

}  // namespace kor
