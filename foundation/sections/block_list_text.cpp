// BlockListText: the text form of a block list inside topology files.
//
//   #BlockListBegin
//   per block: keyword, material, signal, phase and W, one line each; then
//     "x0 second first y0 fourth third number memoryUse type pointCount"
//     (six %lg and four %d); then one "%lg %lg" line per point
//   #BlockListEnd            (no line end after it)
//
// The writer uses LF. The reader accepts LF and CR LF and trusts no count
// from the text: points are read line by line as they come, so a corrupted
// count ends in an error at the first missing line, never in a huge
// allocation.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "foundation/sections/block_list.h"
#include "foundation/sections/section_fields.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

constexpr const char* kBadText = "bad topology file (can't read block list)";
// Longest line the reader takes; longer ones mean a corrupted text.
constexpr size_t kMaxTextLine = size_t{1} << 20;
// Points reserved ahead of reading, whatever the text's count says.
constexpr size_t kPointReserve = 4096;

void AppendLine(std::string& text, const std::string& line) {
  text += CutLineEnd(line);
  text += '\n';
}

void AppendEntry(std::string& text, const BlockEntry& e) {
  AppendLine(text, e.keyword);
  AppendLine(text, e.material);
  AppendLine(text, e.signal);
  AppendLine(text, e.phase);
  AppendLine(text, e.w);
  char numbers[256];
  platform::SnprintfC(numbers, sizeof numbers, "%lg %lg %lg %lg %lg %lg %d %d %d %d\n", e.x0,
                      e.coord[1], e.coord[0], e.y0, e.coord[3], e.coord[2], e.number, e.memoryUse,
                      e.type, e.PointCount());
  text += numbers;
  for (size_t i = 0; i < e.pointsX.size(); ++i) {
    platform::SnprintfC(numbers, sizeof numbers, "%lg %lg\n", e.pointsX[i], e.pointsY[i]);
    text += numbers;
  }
}

// One line without its LF. False at the end of the stream with nothing read,
// or for a line above kMaxTextLine.
bool ReadTextLine(std::FILE* stream, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::getc(stream)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() >= kMaxTextLine) return false;
    line.push_back(static_cast<char>(c));
  }
  return any;
}

bool ReadDoubles(const char*& p, double* values, int count) {
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    values[i] = platform::StrtodC(p, &end);
    if (end == p) return false;
    p = end;
  }
  return true;
}

bool ReadInt32(const char*& p, int32_t& value) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(p, &end, 10);
  if (end == p || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  p = end;
  return true;
}

// One entry after its keyword line; false for a missing or short line.
bool ReadEntryBody(std::FILE* stream, std::string& line, BlockEntry& e) {
  std::string* texts[] = {&e.material, &e.signal, &e.phase, &e.w};
  for (std::string* text : texts) {
    if (!ReadTextLine(stream, line)) return false;
    text->assign(CutLineEnd(line));
  }
  if (!ReadTextLine(stream, line)) return false;
  const char* p = line.c_str();
  double d[6];
  int32_t number, memoryUse, type, pointCount;
  if (!ReadDoubles(p, d, 6) || !ReadInt32(p, number) || !ReadInt32(p, memoryUse) ||
      !ReadInt32(p, type) || !ReadInt32(p, pointCount) || pointCount < 0) {
    return false;
  }
  e.x0 = d[0];
  e.coord[1] = d[1];
  e.coord[0] = d[2];
  e.y0 = d[3];
  e.coord[3] = d[4];
  e.coord[2] = d[5];
  e.number = number;
  e.memoryUse = memoryUse;
  e.type = type;
  const size_t count = static_cast<size_t>(pointCount);
  e.pointsX.reserve(std::min(count, kPointReserve));
  e.pointsY.reserve(std::min(count, kPointReserve));
  for (size_t i = 0; i < count; ++i) {
    if (!ReadTextLine(stream, line)) return false;
    const char* q = line.c_str();
    double xy[2];
    if (!ReadDoubles(q, xy, 2)) return false;
    e.pointsX.push_back(xy[0]);
    e.pointsY.push_back(xy[1]);
  }
  return true;
}

}  // namespace

int CKorVXH_BlockList::WriteBlockList(std::string& text) const {
  text = "#BlockListBegin\n";
  const CKorVXH_BlockList* node = this;
  while (node && node->entry_.number != 0) {
    AppendEntry(text, node->entry_);
    node = node->next_.get();
  }
  text += "#BlockListEnd";
  return node != nullptr ? 1 : 0;
}

void CKorVXH_BlockList::ReadBlockList(std::FILE*& stream, CKorLibError& error) {
  if (error.IsError()) return;
  if (stream == nullptr) {
    error.SetError("FILE pointer is NULL when read block_list");
    return;
  }
  CKorVXH_BlockList* node = EmptyEnd();
  const char* failure = node ? nullptr : "Memory allocation at block list";
  std::string line;
  try {
    while (failure == nullptr) {
      if (!ReadTextLine(stream, line)) {
        failure = kBadText;
        break;
      }
      if (StartsWith(line, "#BlockListEnd")) return;
      BlockEntry& e = node->entry_;
      e = BlockEntry();
      e.keyword.assign(CutLineEnd(line));
      BlockFormOfKeyword(e.keyword, e.form);
      if (!ReadEntryBody(stream, line, e)) {
        failure = kBadText;
        break;
      }
      // An entry numbered 0 leaves its node empty; the next entry goes there.
      if (e.number == 0) {
        e = BlockEntry();
        continue;
      }
      node->next_ = std::make_unique<CKorVXH_BlockList>();
      node = node->next_.get();
    }
  } catch (const std::bad_alloc&) {
    failure = "Memory allocation at block list";
  }
  if (node) node->entry_ = BlockEntry();
  error.SetError(failure);
  std::fclose(stream);
  stream = nullptr;
}

}  // namespace kor
