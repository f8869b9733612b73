#pragma once
// PreprocText: the preprocessor's text store. The text is a chain of cells,
// each holding one character or a line end, linked forward from cell 0 (the
// head, which holds nothing). Includes and macro expansions splice text into
// the middle of millions of characters, so insertion and deletion relink
// cells and never move the text behind them. Deleted cells go back to a free
// chain and are reused by later insertions.
//
// A logical line is a run of character cells closed by a line-end cell. Line
// feeds read from files are ordinary characters of that run; line-end cells
// are never written to the output.
//
// Every operation acts on the cells after the cursor. The store grows on
// demand up to its capacity in cells (cell 0 included); when the capacity is
// reached or memory runs short, the store is full.
//
// One store belongs to one preprocessing call; it is not shared between
// threads.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kor {

class PreprocText {
 public:
  // 29,999,999 cells hold characters: a text may not grow beyond that.
  static constexpr int32_t kDefaultCapacity = 30000000;

  explicit PreprocText(int32_t capacity = kDefaultCapacity);

  int32_t cursor() const { return cursor_; }
  void set_cursor(int32_t cell) { cursor_ = cell; }
  // The cell after the given one, -1 at the end of the chain.
  int32_t Next(int32_t cell) const { return links_[cell]; }
  bool IsLineEnd(int32_t cell) const { return cells_[cell] == kLineEnd; }
  // True when no further cell can be taken.
  bool IsFull() const {
    return freeHead_ == -1 && static_cast<int32_t>(cells_.size()) >= capacity_;
  }

  // The characters in chain order; line-end cells produce nothing.
  std::string Text() const;

  // 0 when the n characters after the cursor equal the first n of text,
  // else -1 (also when the chain ends first). The cursor does not move.
  int PreprocMatch(size_t n, std::string_view text) const;
  // The same, where each character may equal the one of a or of b.
  int PreprocMatchEither(size_t n, std::string_view a, std::string_view b) const;
  // Unlinks the n cells after the cursor into the free chain. Requires: n
  // cells follow the cursor (fewer are deleted when the chain ends first).
  void PreprocDelete(size_t n);
  // Copies the characters after the cursor into buffer until a line-end
  // cell (result 0, cursor on it), the end of the chain (result -1, cursor on
  // the last cell) or max characters while the line goes on (result -2,
  // cursor on the first character not copied).
  int PreprocReadLine(std::string& buffer, size_t max);
  // Splices the characters of text after the cursor; the cursor ends on the
  // last inserted cell. -2 when the store runs full (the text is then only
  // partly inserted), else 0.
  int PreprocInsert(std::string_view text);
  // The same with a line-end cell after the characters; the cursor ends on it.
  int PreprocInsertLine(std::string_view text);
  // Reads the name after the cursor: a maximal run of A-Z, a-z, 0-9 and '_';
  // the cursor then ends on the character that ended the run. When the first
  // cell holds no identifier character, that character alone is the name (a
  // line-end cell gives an empty name) and the cursor ends on it. cellsPassed
  // receives the number of cells the cursor moved over. -1 at the end of the
  // chain, else 0.
  int PreprocReadIdentifier(std::string& buffer, size_t& cellsPassed);

  // Results of PreprocReadActualParam.
  enum class ParamResult { kOk, kLineEndInside, kChainEnd, kStartsWithLineFeed };
  // Reads one actual parameter of a macro call: the characters up to a ';'
  // at parenthesis depth 0, which is consumed (cursor on it). A parameter
  // written as "(...)" gets blanks in place of its outer parentheses.
  // cellsPassed receives the cells read, ';' included.
  ParamResult PreprocReadActualParam(std::string& buffer, size_t& cellsPassed);

 private:
  static constexpr int16_t kLineEnd = -1;

  // A free cell, taken from the free chain or by growing; -1 when full.
  int32_t TakeCell();
  bool Grow();
  unsigned char CharAt(int32_t cell) const { return static_cast<unsigned char>(cells_[cell]); }

  // 0..255 for a character, kLineEnd for a line-end cell: every byte value
  // of a file passes through, the zero byte included.
  std::vector<int16_t> cells_;
  std::vector<int32_t> links_;
  int32_t capacity_;
  int32_t cursor_ = 0;
  int32_t freeHead_ = -1;
};

// True for A-Z, a-z, 0-9 and '_' (never locale-dependent).
inline bool IsIdentifierChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace kor
