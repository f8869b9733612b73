#pragma once
// The signature that ties a kept pattern cache to its emitter file.

#include <sys/stat.h>

#include <ctime>
#include <string>

namespace kor {

// "KORLOBE cache v1; size %.0f; mtime %.0f; N %d; F %.12g;" with the emitter
// file's size and modification time in seconds, N and the frequency in hertz.
// False when the file cannot be examined.
bool MakeCacheSignature(const std::string& inputPath, int emitterCount, double frequencyHz,
                        std::string& signature);

// The emitter file as it was when it was opened for reading: a cache holds
// the pattern of those bytes, whatever the name holds later.
struct ReadFileIdentity {
  bool valid = false;  // false: unknown, or the file changed while read
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  // From the open file, before its first byte is read.
  static ReadFileIdentity Of(int fd);
  // Still the same file with the same size and time (the name or the
  // descriptor examined now).
  bool Matches(const struct stat& now) const;
  bool MatchesName(const std::string& path) const;
};

// The signature of the file that identity describes.
std::string CacheSignature(const ReadFileIdentity& identity, int emitterCount, double frequencyHz);

}  // namespace kor
