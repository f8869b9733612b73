#pragma once
// Reading the numbers and lines of an S-matrix file within its length, for
// the reader and the check that a file is whole.

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/smatrix/smatrix_file_layout.h"
#include "platform/regular_file.h"

namespace kor {

// Reads a file whose length is known, so that no length or offset taken from
// the file can make a read run past its end or an allocation exceed it.
class SMatrixBoundedReader {
 public:
  SMatrixBoundedReader() = default;
  SMatrixBoundedReader(const SMatrixBoundedReader&) = delete;
  SMatrixBoundedReader& operator=(const SMatrixBoundedReader&) = delete;
  ~SMatrixBoundedReader() {
    if (file_) std::fclose(file_);
  }
  bool Open(const std::string& path) {
    file_ = platform::OpenRegularFile(path);  // a FIFO would block the open
    if (!file_) return false;
    struct stat info;
    if (fstat(fileno(file_), &info) != 0) return false;
    size_ = static_cast<uint64_t>(info.st_size);
    return true;
  }
  uint64_t size() const { return size_; }
  uint64_t position() const { return position_; }
  uint64_t remaining() const { return size_ - position_; }
  bool Read(void* out, uint64_t count) {
    if (count > remaining()) return false;
    if (std::fread(out, 1, count, file_) != count) return false;
    position_ += count;
    return true;
  }
  bool Seek(uint64_t at) {
    if (at > size_ || fseeko(file_, static_cast<off_t>(at), SEEK_SET) != 0) return false;
    position_ = at;
    return true;
  }
  bool Int16(int& value) {
    int16_t v;
    if (!Read(&v, 2)) return false;
    value = v;
    return true;
  }
  bool Int32(int32_t& value) { return Read(&value, 4); }
  bool Double(double& value) { return Read(&value, 8); }
  // The two line-end bytes are not tested: files from elsewhere may differ.
  bool LineEnd() { return Seek(position_ + 2); }
  // Moves past a counted line; its length goes to length.
  bool SkipLine(int& length) {
    return Int16(length) && length >= 0 && Seek(position_ + static_cast<uint64_t>(length) + 2);
  }
  bool SkipLine() {
    int length;
    return SkipLine(length);
  }
  // A counted line into a buffer of kSMatrixNameBufferSize bytes.
  bool CountedString(char* buffer) {
    int length;
    if (!Int16(length) || length < 0 || length > kSMatrixMaxCountedString) return false;
    if (!Read(buffer, static_cast<uint64_t>(length))) return false;
    buffer[length] = '\0';
    return LineEnd();
  }

 private:
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
  uint64_t position_ = 0;
};

}  // namespace kor
