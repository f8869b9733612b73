/*
 * Reads a file through a 64 KiB buffer and hands it out in pieces, turning CR LF into LF on the
 * way. Peek refills the buffer, Get consumes what Peek returned, and ReadPiece builds each piece
 * from the two. CutCommentLine then trims one piece at its first '!'.
 */
#include "foundation/preprocessor/preproc_piece_reader.h"

#include "platform/regular_file.h"
#include "platform/system_reason.h"

namespace kor {

PreprocPieceReader::~PreprocPieceReader() {
  if (file_) std::fclose(file_);
}

bool PreprocPieceReader::Open(const std::string& path) {
  // Never blocks: a FIFO or a device named as a task or included file is
  // refused like a file that does not open.
  bool notRegular = false;
  file_ = platform::OpenRegularFile(path, &notRegular);
  if (!file_) openFailure_ = platform::OpenFailureReason(notRegular, errno);
  return file_ != nullptr;
}

int PreprocPieceReader::Peek() {
  if (pos_ == len_) {
    // After a read error no further read is tried, so the error stays visible through failed().
    if (!file_ || failed_) return EOF;
    len_ = std::fread(buffer_, 1, sizeof buffer_, file_);
    pos_ = 0;
    if (len_ == 0) {
      if (std::ferror(file_)) failed_ = true;
      return EOF;
    }
  }
  // The byte is returned as unsigned char, so the byte 0xFF reads as 255 and never equals EOF.
  return static_cast<unsigned char>(buffer_[pos_]);
}

int PreprocPieceReader::Get() {
  int c = Peek();
  if (c != EOF) ++pos_;
  return c;
}

bool PreprocPieceReader::ReadPiece(std::string& piece) {
  piece.clear();
  while (piece.size() < kPreprocPieceMax) {
    int c = Get();
    if (c == EOF) break;
    // A CR is dropped only when an LF follows it; a lone CR, or one followed by another CR, stays.
    if (c == '\r' && Peek() == '\n') c = Get();
    piece.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  // A piece read before a read error is refused too; the caller tells an error from the end of the
  // file by failed().
  return !piece.empty() && !failed_;
}

void CutCommentLine(std::string& piece) {
  size_t bang = piece.find('!');
  if (bang == std::string::npos || bang >= 500000) return;
  piece.resize(bang);
  // Example: "a!b\n" becomes "a \n". A piece without a line feed also gets one.
  piece += " \n";
}

}  // namespace kor
