/*
 * Reads a permittivity distribution file into the node list of a FILE block. ReadEpsFile builds an
 * EpsReader whose Run opens the file (trying the task folder and an added ".eps") and checks the
 * header against the block and the step's grid. It then clips the file's patch to the grid, loads
 * all records into one byte buffer, counts the records inside, and fills exactly that many nodes.
 * Each stage returns false after Fail has set the error and emptied the node list, so Run stops at
 * the first failure; box values already read stay in the result.
 */
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/c_locale.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"
#include "platform/text_lines.h"
#include "solver/core/results/eps_file.h"

namespace kor::core {

// Records are copied byte for byte into double, float and int32, which yields the stored values
// only on a little-endian machine.
static_assert(std::endian::native == std::endian::little,
              "eps records are stored in little-endian order");

namespace {

// A clipped edge, measured from the grid's low edge in steps and rounded, must stay below 2^31 -
// 1.
constexpr double kIntLimit = 2147483647.0;
// Progress is shown, and during the byte read the stop flag checked, every 10000 records.
constexpr int64_t kProgressEvery = 10000;

// The primitive a FILE block needs besides "RECT_STAT ".
const char* PrimitiveForKeyword(const std::string& keyword) {
  // The trailing blank keeps, for example, "FILE_NX " from counting as "FILE_N "; anything
  // unmatched, plain "FILE " included, needs only "RECT_STAT ".
  if (keyword.rfind("FILE_N ", 0) == 0) return "RECT_STAT_N ";
  if (keyword.rfind("FILE_B ", 0) == 0) return "RECT_STAT_B ";
  if (keyword.rfind("FILE_Y ", 0) == 0) return "RECT_STAT_Y ";
  return "RECT_STAT ";
}

// A header line without its line end; false at the end of the file or for a
// line longer than kEpsHeaderLineLimit.
bool ReadHeaderLine(std::FILE* file, std::string& line) {
  return platform::ReadLineBounded(file, line, kEpsHeaderLineLimit) == platform::LineRead::kLine;
}

// An integer field; values beyond the int range are clamped to it.
int ParseInt(const char* text) {
  long long value = 0;
  platform::SscanfC(text, "%lld", &value);
  // A count such as 5000000000 becomes 2147483647 instead of wrapping, so the later checks see a
  // huge value rather than a small or negative one.
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The file as written, in the task folder, and with ".eps" appended when its
// last part has no dot. Folders are passed over; a FIFO or a device is
// never opened for reading (it would block) and sets *special; *reason
// (ENOENT to begin with) gets the first failure that is not a missing name.
std::FILE* OpenEpsFile(const std::string& text, const std::string& folderText, bool* special,
                       int* reason) {
  const std::string name = platform::ForwardSlashes(text);
  const std::string folder = platform::ForwardSlashes(folderText);
  // Candidates in order, e.g. name "d.v/a" with folder "t": "d.v/a", "t/d.v/a", "d.v/a.eps",
  // "t/d.v/a.eps"; the dot search starts at the last slash, so a dot in a folder name does not
  // stop ".eps".
  std::vector<std::string> candidates{name};
  // An absolute name, or any name with an empty folder, is tried only as written.
  const bool inFolder = !platform::IsAbsolutePath(name) && !folder.empty();
  if (inFolder) candidates.push_back(folder + "/" + name);
  const size_t slash = name.find_last_of('/');
  if (name.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) {
    candidates.push_back(name + ".eps");
    if (inFolder) candidates.push_back(folder + "/" + name + ".eps");
  }
  for (const std::string& candidate : candidates) {
    bool notRegular = false;
    if (std::FILE* file = platform::OpenRegularFile(candidate, &notRegular)) return file;
    // A name that is there but refused says more than the names tried that are not.
    if (*reason == ENOENT) *reason = errno;
    struct stat st;
    // Directories are passed over; any other existing name that is not a regular file marks
    // special, so the message names that instead of an errno text.
    if (notRegular && stat(candidate.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) *special = true;
  }
  return nullptr;
}

// Holds one read's state: the open file, the header values, the clipped box and the record bytes.
// Each stage in Run uses fields set by the stages before it, so they run only in that order.
class EpsReader {
 public:
  EpsReader(const EpsReadRequest& request, EpsReadResult& result, CKorLibError& error)
      : r_(request), result_(result), error_(error) {}
  ~EpsReader() {
    // Closes the file when Run stopped before ReadRecords closed it.
    if (file_) std::fclose(file_);
  }

  void Run() {
    ShowEpsProgress(
        r_.host, 0,
        platform::FormatC("Block %d read file %s", r_.blockNumber, r_.fileText.c_str()));
    bool special = false;
    int reason = ENOENT;
    file_ = OpenEpsFile(r_.fileText, r_.folder, &special, &reason);
    if (!file_) {
      Fail(platform::FormatC(
          "Can't open diel.data file {%s} for block %d: %s", r_.fileText.c_str(), r_.blockNumber,
          special ? "not a regular file" : platform::SystemReason(reason).c_str()));
      return;
    }
    // Stops at the first stage that fails; the status pane is cleared only after a complete read.
    if (!ReadHeader() || !ClipUpper() || !ReadRecords() || !CountInside() || !Fill()) return;
    ShowEpsProgress(r_.host, 0, " ");
  }

 private:
  bool Fail(const std::string& text) {
    error_.SetErrorString(text);
    // Any failure, even one after Fill has stored nodes, leaves the node list empty.
    result_.nodes.clear();
    return false;
  }
  bool FailBlock(const char* format) { return Fail(platform::FormatC(format, r_.blockNumber)); }
  // True (with the cancel text set) once the run is stopped.
  bool Cancelled() {
    if (!r_.running || r_.running()) return false;
    FailBlock("User cancel calculated eps array thread in Block %d");
    return true;
  }

  // The value after tag on the next line, or false with the Part's error.
  bool TaggedLine(const char* tag, const char*& value) {
    if (!ReadHeaderLine(file_, line_)) {
      Fail(platform::FormatC("Error when read or bad diel.data file {%s} for block %d",
                             r_.fileText.c_str(), r_.blockNumber));
      return false;
    }
    const size_t length = std::strlen(tag);
    // The line must begin with tag; value points into line_, so it is valid only until the next
    // header line is read.
    if (line_.compare(0, length, tag) != 0 || line_.size() < length) {
      Fail(platform::FormatC("bad {%s} in diel.data file {%s} for block %d", tag,
                             r_.fileText.c_str(), r_.blockNumber));
      return false;
    }
    value = line_.c_str() + length;
    return true;
  }

  bool ReadHeader() {
    const char* value = nullptr;
    if (!TaggedLine(kEpsFileTitle, value)) return false;
    if (!TaggedLine("#TopologyPrimitiv ", value)) return false;
    if (r_.permittivityFilesOnly) {
      // The 10-character compare includes the trailing blank, so "RECT_STAT_N " and the like are
      // refused here.
      if (std::strncmp(value, "RECT_STAT ", 10) == 0) return ReadBoxLines();
      return Fail(platform::FormatC("bad type {%s} in diel.data file {%s} for block %d",
                                    "RECT_STAT ", r_.fileText.c_str(), r_.blockNumber));
    }
    const char* needed = PrimitiveForKeyword(r_.keyword);
    // The file may hold a plain RECT_STAT patch or the keyword's own primitive: a FILE_B block
    // accepts "RECT_STAT " or "RECT_STAT_B ".
    if (std::strncmp(value, "RECT_STAT ", 10) != 0 &&
        std::strncmp(value, needed, std::strlen(needed)) != 0) {
      return Fail(platform::FormatC(
          "bad type of the file {%s} for block %d (%s): it holds {%s}, the block needs {%s} or "
          "{%s}",
          r_.fileText.c_str(), r_.blockNumber, r_.keyword.c_str(), value, needed, "RECT_STAT "));
    }
    return ReadBoxLines();
  }

  // The header lines after the primitive.
  bool ReadBoxLines() {
    const char* value = nullptr;
    if (!TaggedLine("#dDelta ", value)) return false;
    double fileDelta = 0.0;
    // The file's step must match DELTA to a relative 1e-5: with DELTA 0.001, 0.001000005 passes
    // and 0.0010001 fails.
    platform::SscanfC(value, "%lg", &fileDelta);
    // Written so that a "nan" in the file fails the check too.
    if (!(std::fabs((fileDelta - r_.delta) / r_.delta) <= 1e-5)) {
      return Fail(platform::FormatC(
          "bad {#PARAM delta = %lg} != {delta = %lg} in diel.data file {%s} for block %d", r_.delta,
          fileDelta, r_.fileText.c_str(), r_.blockNumber));
    }
    if (!TaggedLine("#Xmin ", value)) return false;
    platform::SscanfC(value, "%lg", &fx_);
    // Stored before the checks below, so the box is kept even when a later check fails.
    result_.xMin = fx_;
    // The lower clip edge is the larger of the grid's edge and the patch's absolute start, link
    // point plus Xmin.
    xlo_ = std::max(r_.gridXMin, r_.linkX + fx_);
    if (std::fabs((xlo_ - r_.gridXMin) / r_.delta + 0.5) >= kIntLimit)
      return FailBlock("Very big Xmin for block %d");
    if (!TaggedLine("#Ymin ", value)) return false;
    platform::SscanfC(value, "%lg", &fy_);
    result_.yMin = fy_;
    ylo_ = std::max(r_.gridYMin, r_.linkY + fy_);
    if (std::fabs((ylo_ - r_.gridYMin) / r_.delta + 0.5) >= kIntLimit)
      return FailBlock("Very big Ymin for block %d");
    if (!TaggedLine("#nX ", value)) return false;
    nX_ = ParseInt(value);
    if (nX_ < 1) return Fail(platform::FormatC("nX = %d < 1 for block %d", nX_, r_.blockNumber));
    // Position of the last column: nX 11, DELTA 0.001 and Xmin 0 give 0.01.
    result_.xMax = (nX_ - 1) * r_.delta + fx_;
    if (!TaggedLine("#nY ", value)) return false;
    nY_ = ParseInt(value);
    if (nY_ < 1) return Fail(platform::FormatC("nY = %d < 1 for block %d", nY_, r_.blockNumber));
    result_.yMax = (nY_ - 1) * r_.delta + fy_;
    if (!TaggedLine("#nPoint ", value)) return false;
    nPoint_ = ParseInt(value);
    if (nPoint_ < 1)
      return Fail(platform::FormatC("nPoint = %d < 1 for block %d", nPoint_, r_.blockNumber));
    if (!TaggedLine("#nAccuracy ", value)) return false;
    accuracy_ = ParseInt(value);
    if (accuracy_ != 4 && accuracy_ != 8) {
      return Fail(platform::FormatC("nAccuracy = %d != 4 and != 8 for block %d", accuracy_,
                                    r_.blockNumber));
    }
    // An empty tag lets any line through: the two format lines must be present, but their text is
    // not checked.
    if (!TaggedLine("", value) || !TaggedLine("", value)) return false;  // the two format lines
    return true;
  }

  bool ClipUpper() {
    // The upper edge is the clipped lower edge plus nX steps, capped by the grid: grid X 0..1, xlo
    // 0.2, nX 10, DELTA 0.1 gives xhi 1.0, not 1.2.
    xhi_ = std::min(r_.gridXMax, nX_ * r_.delta + xlo_);
    yhi_ = std::min(r_.gridYMax, nY_ * r_.delta + ylo_);
    if (std::fabs((xhi_ - r_.gridXMin) / r_.delta + 0.5) >= kIntLimit)
      return FailBlock("Very big Xmax for block %d");
    if (std::fabs((yhi_ - r_.gridYMin) / r_.delta + 0.5) >= kIntLimit)
      return FailBlock("Very big Ymax for block %d");
    // A patch starting beyond the grid's upper edge leaves the low edge above the high edge and
    // fails here.
    if (xlo_ > xhi_) return FailBlock("Xmax < Xmin for block %d");
    if (ylo_ > yhi_) return FailBlock("Ymax < Ymin for block %d");
    return true;
  }

  // Reads all records into memory. The count of the header is checked
  // against the bytes the file holds before anything is allocated; a short
  // file fails with the error its short read would give.
  bool ReadRecords() {
    recordSize_ = static_cast<size_t>(accuracy_) + 4;
    const long position = std::ftell(file_);
    struct stat st;
    if (position < 0 || fstat(fileno(file_), &st) != 0) {
      return Fail(platform::FormatC("Error when read or bad diel.data file {%s} for block %d",
                                    r_.fileText.c_str(), r_.blockNumber));
    }
    const uint64_t available =
        st.st_size > position ? static_cast<uint64_t>(st.st_size - position) : 0;
    // nPoint_ lies in 1..INT_MAX and a record has at most 12 bytes, so this product cannot
    // overflow.
    const uint64_t wanted = static_cast<uint64_t>(nPoint_) * recordSize_;
    if (available < wanted) {
      // Picks the message a record-by-record read would end with: with 12-byte records and 30
      // bytes left, 30 mod 12 = 6 < 8 stops inside a value; with 34 left, 10 >= 8 stops inside a
      // running number.
      const char* text = available % recordSize_ < static_cast<uint64_t>(accuracy_)
                             ? "bad data array in diel.data file {%s} for block %d"
                             : "bad data node array in diel.data file {%s} for block %d";
      return Fail(platform::FormatC(text, r_.fileText.c_str(), r_.blockNumber));
    }
    // Memory is requested only after the size check, so a header count cannot ask for more than
    // the file holds.
    if (!Allocate(bytes_, wanted)) return false;
    ShowEpsProgress(r_.host, 0,
                    platform::FormatC("%d point in file %s", nPoint_, r_.fileText.c_str()));
    // Chunks of at most 10000 records let the stop flag be read between chunks instead of after
    // one huge read.
    for (uint64_t done = 0; done < static_cast<uint64_t>(nPoint_);) {
      const uint64_t count =
          std::min<uint64_t>(kProgressEvery, static_cast<uint64_t>(nPoint_) - done);
      const size_t size = static_cast<size_t>(count * recordSize_);
      if (std::fread(bytes_.data() + done * recordSize_, 1, size, file_) != size) {
        return Fail(platform::FormatC("bad data array in diel.data file {%s} for block %d",
                                      r_.fileText.c_str(), r_.blockNumber));
      }
      done += count;
      if (Cancelled()) return false;
      if (done % kProgressEvery == 0)
        ShowEpsProgress(r_.host, 1, platform::FormatC("Read n:%.0f", static_cast<double>(done)));
    }
    // The file is closed as soon as its bytes are in memory, leaving the destructor nothing to
    // close.
    std::fclose(file_);
    file_ = nullptr;
    return true;
  }

  template <typename Vector>
  bool Allocate(Vector& vector, uint64_t bytes) {
    using T = typename Vector::value_type;
    // Refused before resizing when the platform reports too little free memory; a failing resize
    // gives the same message.
    if (bytes > platform::AvailableMemoryBytes())
      return FailBlock("Not enought memory for block %d");
    try {
      // Both callers pass a multiple of sizeof(T), so the element count is exact.
      vector.resize(static_cast<size_t>(bytes / sizeof(T)));
    } catch (const std::bad_alloc&) {
      return FailBlock("Not enought memory for block %d");
    }
    return true;
  }

  // Value and absolute position of record index.
  void Record(int64_t index, double& value, double& x, double& y) const {
    // A record is accuracy_ value bytes then a 4-byte running number; memcpy reads them from the
    // packed buffer without alignment needs.
    const unsigned char* at = bytes_.data() + static_cast<size_t>(index) * recordSize_;
    if (accuracy_ == 8) {
      std::memcpy(&value, at, 8);
    } else {
      float narrow;
      std::memcpy(&narrow, at, 4);
      value = narrow;
    }
    int32_t number;
    std::memcpy(&number, at + accuracy_, 4);
    // With nX 3, k 7 is column 1, row 2: x = linkX + Xmin + DELTA, y = linkY + Ymin + 2 DELTA.
    const int64_t k = number;
    x = r_.linkX + fx_ + static_cast<double>(k % nX_) * r_.delta;
    y = r_.linkY + fy_ + static_cast<double>(k / nX_) * r_.delta;
  }

  // The box is closed: a record on any clipped edge counts as inside.
  bool Inside(double x, double y) const { return xlo_ <= x && x <= xhi_ && ylo_ <= y && y <= yhi_; }

  // Counts first so Fill can size the node list once; both passes use the same Record and Inside,
  // so Fill stores exactly inside_ nodes.
  bool CountInside() {
    double value, x, y;
    for (int64_t i = 0; i < nPoint_; ++i) {
      Record(i, value, x, y);
      if (Inside(x, y)) ++inside_;
      if (i % kProgressEvery == 0 && i > 0) {
        ShowEpsProgress(r_.host, 1,
                        platform::FormatC("Load n:%.0f %.0f", static_cast<double>(inside_),
                                          static_cast<double>(i)));
      }
      if (Cancelled()) return false;
    }
    // A file whose records all fall off the grid fails rather than giving an empty block.
    if (inside_ < 1) return FailBlock("nNumNode < 1 for block %d");
    return true;
  }

  bool Fill() {
    if (!Allocate(result_.nodes, static_cast<uint64_t>(inside_) * sizeof(EpsNode))) return false;
    double value, x, y;
    size_t next = 0;
    for (int64_t i = 0; i < nPoint_; ++i) {
      Record(i, value, x, y);
      if (Inside(x, y)) {
        // A NaN or infinite value would spread over the grid and end as a
        // misleading medium error later.
        if (!std::isfinite(value)) {
          return Fail(platform::FormatC("bad number in diel.data file {%s} for block %d",
                                        r_.fileText.c_str(), r_.blockNumber));
        }
        EpsNode& node = result_.nodes[next++];
        node.weight = value;
        // Without a nearestNode function the node stays -1.
        node.node = r_.nearestNode ? r_.nearestNode(x, y) : -1;
      }
      if (i % kProgressEvery == 0 && i > 0) {
        ShowEpsProgress(r_.host, 1,
                        platform::FormatC("Load n:%.0f %.0f", static_cast<double>(next),
                                          static_cast<double>(i)));
      }
      if (Cancelled()) return false;
    }
    return true;
  }

  const EpsReadRequest& r_;
  EpsReadResult& result_;
  CKorLibError& error_;
  std::FILE* file_ = nullptr;
  std::string line_;
  // fx_ and fy_ are the file's Xmin and Ymin; xlo_ to yhi_ are the patch clipped to the grid, in
  // absolute positions.
  double fx_ = 0.0, fy_ = 0.0, xlo_ = 0.0, ylo_ = 0.0, xhi_ = 0.0, yhi_ = 0.0;
  int nX_ = 0, nY_ = 0, nPoint_ = 0, accuracy_ = 0;
  size_t recordSize_ = 0;
  std::vector<unsigned char> bytes_;
  int64_t inside_ = 0;
};

}  // namespace

void ReadEpsFile(const EpsReadRequest& request, EpsReadResult& result, CKorLibError& error) {
  // An error already set skips the read and leaves result as it was.
  if (error.IsError()) return;
  result.nodes.clear();
  EpsReader reader(request, result, error);
  reader.Run();
}

size_t ReadInt32(int64_t& destination, std::FILE* stream) {
  int32_t value;
  size_t count = std::fread(&value, 4, 1, stream);
  // destination changes only when all 4 bytes were read; widening keeps the sign, so bytes FF FF
  // FF FF give -1.
  if (count == 1) destination = value;
  return count;
}

}  // namespace kor::core
