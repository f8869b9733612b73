/*
 * Encodes and decodes the eleven-line text header of field files and sizes the binary grid that
 * follows it. FormatFieldFileHeader puts CR LF between lines but none after the last. The readers
 * feed lines from a stream or from memory through one LineSource interface into ReadHeaderLines,
 * which demands the tags in fixed order and parses each value in the C locale. The stream reader
 * leaves the file at the first grid value, and the memory parser reports that offset instead.
 */
#include "foundation/fields/field_file_header.h"

#include <vector>

#include "platform/c_locale.h"

namespace kor {

namespace {

// Each tag includes the blank before its value, and the whole tag is compared.
constexpr std::string_view kTagStep = "#KORGROFLD_nT ";
constexpr std::string_view kTagTime = "#KORGROFLD_Time ";
constexpr std::string_view kTagDelta = "#KORGROFLD_Delta ";
constexpr std::string_view kTagXmin = "#KORGROFLD_Xmin ";
constexpr std::string_view kTagYmin = "#KORGROFLD_Ymin ";
constexpr std::string_view kTagAccuracy = "#KORGROFLD_Accuracy ";
constexpr std::string_view kTagLongUnit = "#KORGROFLD_LongUnit ";
constexpr std::string_view kTagTimeUnit = "#KORGROFLD_TimeUnit ";
constexpr std::string_view kTagNx = "#KORGROFLD_nX ";
constexpr std::string_view kTagNy = "#KORGROFLD_nY ";

// Hands out the header lines one after the other (line end included in the
// consumed bytes, not in the line).
class LineSource {
 public:
  virtual ~LineSource() = default;
  // False at the end of the input with nothing read, or for an overlong line.
  virtual bool Next(std::string& line) = 0;
};

class StreamLines final : public LineSource {
 public:
  explicit StreamLines(std::FILE* file) : file_(file) {}
  bool Next(std::string& line) override {
    line.clear();
    int c;
    bool any = false;
    // Lines end at LF only: a CR before it stays in line, counts toward the limit, and ends the
    // sscanf conversions.
    while ((c = std::getc(file_)) != EOF) {
      any = true;
      if (c == '\n') break;
      // The limit is checked only before storing another character, so a line of exactly
      // kFieldFileHeaderLineLimit characters followed by LF still passes.
      if (line.size() == kFieldFileHeaderLineLimit) return false;
      line.push_back(static_cast<char>(c));
    }
    // Input ending without LF still yields its last partial line; only an immediate end of input
    // gives false.
    return any;
  }

 private:
  std::FILE* file_;
};

class MemoryLines final : public LineSource {
 public:
  explicit MemoryLines(std::string_view bytes) : bytes_(bytes) {}
  bool Next(std::string& line) override {
    if (pos_ >= bytes_.size()) return false;
    size_t end = bytes_.find('\n', pos_);
    size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    if (stop - pos_ > kFieldFileHeaderLineLimit) return false;
    line.assign(bytes_.substr(pos_, stop - pos_));
    // After the nY line this skips the LF of row 0's CR LF, so position() is then the first value
    // of row 0.
    pos_ = end == std::string_view::npos ? bytes_.size() : end + 1;
    return true;
  }
  size_t position() const { return pos_; }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

bool TakeTaggedLine(LineSource& source, std::string_view tag, std::string& line,
                    const char*& value) {
  if (!source.Next(line)) return false;
  // A line shorter than the tag compares unequal, so it fails like a wrongly tagged one.
  if (line.compare(0, tag.size(), tag) != 0) return false;
  value = line.c_str() + tag.size();
  return true;
}

void ParseUnit(const char* value, std::string& name, double& factor) {
  // The buffer is as long as the whole value text, so %s cannot write past it.
  std::vector<char> word(std::char_traits<char>::length(value) + 1, '\0');
  double parsed = 0.0;
  int got = platform::SscanfC(value, "%s %lg", word.data(), &parsed);
  // sscanf returns EOF for an empty value, so neither member changes and the caller's values stay.
  if (got >= 1) name = word.data();
  if (got >= 2) factor = parsed;
}

bool ReadHeaderLines(LineSource& source, FieldFileHeader& header) {
  std::string line;
  const char* value = nullptr;
  if (!TakeTaggedLine(source, kFieldFileSignature, line, value)) return false;
  if (!TakeTaggedLine(source, kTagStep, line, value)) return false;
  // A value that does not parse leaves the member unchanged; only a missing or wrongly tagged line
  // fails.
  platform::SscanfC(value, "%d", &header.stepNumber);
  if (!TakeTaggedLine(source, kTagTime, line, value)) return false;
  platform::SscanfC(value, "%lg", &header.time);
  if (!TakeTaggedLine(source, kTagDelta, line, value)) return false;
  platform::SscanfC(value, "%lg", &header.delta);
  if (!TakeTaggedLine(source, kTagXmin, line, value)) return false;
  platform::SscanfC(value, "%lg", &header.xMin);
  if (!TakeTaggedLine(source, kTagYmin, line, value)) return false;
  platform::SscanfC(value, "%lg", &header.yMin);
  if (!TakeTaggedLine(source, kTagAccuracy, line, value)) return false;
  platform::SscanfC(value, "%d", &header.accuracy);
  if (!TakeTaggedLine(source, kTagLongUnit, line, value)) return false;
  ParseUnit(value, header.longUnitName, header.longUnitFactor);
  if (!TakeTaggedLine(source, kTagTimeUnit, line, value)) return false;
  ParseUnit(value, header.timeUnitName, header.timeUnitFactor);
  if (!TakeTaggedLine(source, kTagNx, line, value)) return false;
  platform::SscanfC(value, "%d", &header.nX);
  if (!TakeTaggedLine(source, kTagNy, line, value)) return false;
  platform::SscanfC(value, "%d", &header.nY);
  return true;
}

}  // namespace

std::string FormatFieldFileHeader(const FieldFileHeader& h) {
  std::string text(kFieldFileSignature);
  text += "\r\n";
  text += platform::FormatC("#KORGROFLD_nT %d\r\n", h.stepNumber);
  text += platform::FormatC("#KORGROFLD_Time %lg\r\n", h.time);
  text += platform::FormatC("#KORGROFLD_Delta %lg\r\n", h.delta);
  text += platform::FormatC("#KORGROFLD_Xmin %lg\r\n", h.xMin);
  text += platform::FormatC("#KORGROFLD_Ymin %lg\r\n", h.yMin);
  text += platform::FormatC("#KORGROFLD_Accuracy %d\r\n", h.accuracy);
  text +=
      platform::FormatC("#KORGROFLD_LongUnit %s %lg\r\n", h.longUnitName.c_str(), h.longUnitFactor);
  text +=
      platform::FormatC("#KORGROFLD_TimeUnit %s %lg\r\n", h.timeUnitName.c_str(), h.timeUnitFactor);
  text += platform::FormatC("#KORGROFLD_nX %d\r\n", h.nX);
  // No CR LF follows the nY line: row 0's CR LF supplies it, so the data starts at this text's
  // size plus 2.
  text += platform::FormatC("#KORGROFLD_nY %d", h.nY);
  return text;
}

bool WriteFieldFileHeader(std::FILE* file, const FieldFileHeader& header) {
  std::string text = FormatFieldFileHeader(header);
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

bool ReadFieldFileHeader(std::FILE* file, FieldFileHeader& header) {
  StreamLines source(file);
  return ReadHeaderLines(source, header);
}

bool ParseFieldFileHeader(std::string_view bytes, FieldFileHeader& header, size_t& dataOffset) {
  MemoryLines source(bytes);
  if (!ReadHeaderLines(source, header)) return false;
  dataOffset = source.position();
  return true;
}

int64_t FieldFileCellCount(const FieldFileHeader& header) {
  if (header.nX < 1 || header.nY < 1) return -1;
  return static_cast<int64_t>(header.nX) * header.nY;
}

int64_t FieldFileDataBytes(const FieldFileHeader& header) {
  int64_t cells = FieldFileCellCount(header);
  if (cells < 0 || header.accuracy < 1) return -1;
  int64_t values = 0;
  // With nX = nY = 100000 and accuracy 8 this is 8·10^10, which fits; only a product past 63 bits
  // gives -1.
  if (__builtin_mul_overflow(cells, static_cast<int64_t>(header.accuracy), &values)) return -1;
  int64_t total = 0;
  // Adds the CR LF before each row after row 0; nY ≥ 1 here, so the term is never negative.
  // Example: nX = 3, nY = 2, accuracy 8 gives 48 + 2 = 50.
  if (__builtin_add_overflow(values, 2 * (static_cast<int64_t>(header.nY) - 1), &total)) return -1;
  return total;
}

}  // namespace kor
