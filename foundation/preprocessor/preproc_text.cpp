/*
 * Implements the cell chain. cells_ holds each cell's character or the line-end mark, links_ holds
 * the number of the next cell, and freeHead_ holds the first deleted cell; deleted cells are
 * chained through links_ as well. TakeCell serves insertions from the free chain before growing
 * the vectors, and Grow checks capacity and free memory before reserving. Every operation works on
 * the cells after cursor_. Reads and insertions leave cursor_ further along the chain; matches and
 * deletions leave it in place.
 */
#include "foundation/preprocessor/preproc_text.h"

#include <algorithm>
#include <new>

#include "platform/memory.h"

namespace kor {

// Cell 0 is the head. It gets the line-end mark so that it is never taken for a character.
PreprocText::PreprocText(int32_t capacity) : capacity_(std::max<int32_t>(capacity, 1)) {
  cells_.push_back(kLineEnd);
  links_.push_back(-1);
}

bool PreprocText::Grow() {
  const size_t size = cells_.size();
  if (size >= static_cast<size_t>(capacity_)) return false;
  if (size < cells_.capacity()) return true;
  // Example: at 5,000 cells the vectors double to 10,000, a small store starts with 4,096, and no
  // request exceeds capacity_.
  const size_t wanted =
      std::min<size_t>(static_cast<size_t>(capacity_), std::max<size_t>(4096, size * 2));
  // Each cell takes six bytes, so 30,000,000 cells need 180,000,000 bytes, and Grow then asks for
  // 360,000,000 bytes to be available.
  const uint64_t bytes = static_cast<uint64_t>(wanted) * (sizeof(int16_t) + sizeof(int32_t));
  // Linux overcommits: ask first, so a huge text ends as a full store
  // instead of the process being killed later.
  if (platform::AvailableMemoryBytes() < bytes * 2) return false;
  try {
    cells_.reserve(wanted);
    links_.reserve(wanted);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

int32_t PreprocText::TakeCell() {
  // Deleted cells are reused first, the most recently freed first; links_ of a free cell holds the
  // next free one.
  if (freeHead_ != -1) {
    int32_t cell = freeHead_;
    freeHead_ = links_[cell];
    return cell;
  }
  if (!Grow()) {
    // The store is full from now on, also for IsFull.
    capacity_ = static_cast<int32_t>(cells_.size());
    return -1;
  }
  // The new cell gets placeholder values; the caller writes its content and link.
  cells_.push_back(kLineEnd);
  links_.push_back(-1);
  return static_cast<int32_t>(cells_.size() - 1);
}

std::string PreprocText::Text() const {
  std::string text;
  for (int32_t cell = links_[0]; cell != -1; cell = links_[cell]) {
    if (cells_[cell] != kLineEnd) text.push_back(static_cast<char>(CharAt(cell)));
  }
  return text;
}

int PreprocText::PreprocMatch(size_t n, std::string_view text) const {
  // A line-end cell ends a match, so a pattern never spans two logical lines. text must hold at
  // least n characters.
  int32_t cell = links_[cursor_];
  for (size_t i = 0; i < n; ++i) {
    if (cell == -1 || cells_[cell] == kLineEnd ||
        CharAt(cell) != static_cast<unsigned char>(text[i]))
      return -1;
    cell = links_[cell];
  }
  return 0;
}

int PreprocText::PreprocMatchEither(size_t n, std::string_view a, std::string_view b) const {
  int32_t cell = links_[cursor_];
  for (size_t i = 0; i < n; ++i) {
    if (cell == -1 || cells_[cell] == kLineEnd) return -1;
    unsigned char c = CharAt(cell);
    if (c != static_cast<unsigned char>(a[i]) && c != static_cast<unsigned char>(b[i])) return -1;
    cell = links_[cell];
  }
  return 0;
}

void PreprocText::PreprocDelete(size_t n) {
  int32_t first = links_[cursor_];
  if (n == 0 || first == -1) return;
  int32_t last = first;
  // The loop walks to the last of the n cells, or to the chain's last, so a deletion costs n
  // steps. The deleted cells keep their contents until they are reused.
  for (size_t i = 1; i < n && links_[last] != -1; ++i) last = links_[last];
  links_[cursor_] = links_[last];
  // The whole run goes to the front of the free chain, so its first cell is taken again first.
  // Deleting "ab" and inserting "yz" puts y in a's cell and z in b's.
  links_[last] = freeHead_;
  freeHead_ = first;
}

int PreprocText::PreprocReadLine(std::string& buffer, size_t max) {
  buffer.clear();
  int32_t cell = links_[cursor_];
  for (;;) {
    if (cell == -1) return -1;
    if (cells_[cell] == kLineEnd) {
      cursor_ = cell;
      return 0;
    }
    // The limit is checked only when another character is there. A line of exactly max characters
    // followed by its line-end cell still returns 0.
    if (buffer.size() >= max) {
      cursor_ = cell;
      return -2;
    }
    buffer.push_back(static_cast<char>(CharAt(cell)));
    cursor_ = cell;
    cell = links_[cell];
  }
}

int PreprocText::PreprocInsert(std::string_view text) {
  for (char c : text) {
    int32_t cell = TakeCell();
    if (cell == -1) return -2;
    cells_[cell] = static_cast<unsigned char>(c);
    // Each character goes after the cursor and the cursor follows it, so the text comes out in
    // order. On a full store the characters already inserted stay.
    links_[cell] = links_[cursor_];
    links_[cursor_] = cell;
    cursor_ = cell;
  }
  return 0;
}

int PreprocText::PreprocInsertLine(std::string_view text) {
  if (PreprocInsert(text) != 0) return -2;
  int32_t cell = TakeCell();
  if (cell == -1) return -2;
  cells_[cell] = kLineEnd;
  links_[cell] = links_[cursor_];
  links_[cursor_] = cell;
  cursor_ = cell;
  return 0;
}

int PreprocText::PreprocReadIdentifier(std::string& buffer, size_t& cellsPassed) {
  buffer.clear();
  cellsPassed = 0;
  int32_t cell = links_[cursor_];
  if (cell == -1) return -1;
  if (cells_[cell] == kLineEnd || !IsIdentifierChar(CharAt(cell))) {
    if (cells_[cell] != kLineEnd) buffer.push_back(static_cast<char>(CharAt(cell)));
    cursor_ = cell;
    cellsPassed = 1;
    return 0;
  }
  while (cell != -1 && cells_[cell] != kLineEnd && IsIdentifierChar(CharAt(cell))) {
    buffer.push_back(static_cast<char>(CharAt(cell)));
    cursor_ = cell;
    ++cellsPassed;
    cell = links_[cell];
  }
  // When the chain ends right after the name, no ending cell is counted. "M(" after the cursor
  // gives cellsPassed 2, while a lone "M" at the end gives 1.
  if (cell != -1) {
    cursor_ = cell;
    ++cellsPassed;
  }
  return 0;
}

PreprocText::ParamResult PreprocText::PreprocReadActualParam(std::string& buffer,
                                                             size_t& cellsPassed) {
  buffer.clear();
  cellsPassed = 0;
  int depth = 0;
  int32_t cell = links_[cursor_];
  for (;;) {
    if (cell == -1) return ParamResult::kChainEnd;
    // A line-end cell inside a parameter is an error, so a call must end on its logical line. A
    // line feed character is allowed anywhere except as the parameter's first character.
    if (cells_[cell] == kLineEnd) return ParamResult::kLineEndInside;
    const char c = static_cast<char>(CharAt(cell));
    if (cellsPassed == 0 && c == '\n') return ParamResult::kStartsWithLineFeed;
    cursor_ = cell;
    ++cellsPassed;
    if (c == ';' && depth == 0) break;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    buffer.push_back(c);
    cell = links_[cell];
  }
  // Example: "(a;b);" reads as "(a;b)" with cellsPassed 6, since the inner ';' is at depth 1, and
  // then becomes " a;b ".
  if (buffer.size() >= 2 && buffer.front() == '(' && buffer.back() == ')') {
    buffer.front() = ' ';
    buffer.back() = ' ';
  }
  return ParamResult::kOk;
}

}  // namespace kor
