#pragma once
// Reading a task file or an included file the way the preprocessor stores
// it: in pieces that end after a line feed or after 499,999 characters, so
// a physical line of any length becomes one or more logical lines. CR LF
// reads as LF (files written on Windows); every other byte passes through.

#include <cstdio>
#include <string>

namespace kor {

// The longest piece, in characters.
inline constexpr size_t kPreprocPieceMax = 499999;

class PreprocPieceReader {
 public:
  PreprocPieceReader() = default;
  ~PreprocPieceReader();
  PreprocPieceReader(const PreprocPieceReader&) = delete;
  PreprocPieceReader& operator=(const PreprocPieceReader&) = delete;

  // Opens a regular file for reading; false when it cannot be opened or is
  // a folder or other special file (openFailure() then says why).
  bool Open(const std::string& path);
  const std::string& openFailure() const { return openFailure_; }
  // The next piece; false at the end of the file or after a read error.
  bool ReadPiece(std::string& piece);
  // True when reading failed (as opposed to reaching the end).
  bool failed() const { return failed_; }

 private:
  int Get();
  int Peek();

  std::FILE* file_ = nullptr;
  char buffer_[65536];
  size_t pos_ = 0;
  size_t len_ = 0;
  bool failed_ = false;
  std::string openFailure_;
};

// Cuts a "!" comment: at the first "!" the piece ends with a blank (in place
// of the "!") and a line feed. There is no escape for "!".
void CutCommentLine(std::string& piece);

}  // namespace kor
