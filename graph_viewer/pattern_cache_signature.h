#pragma once
// The signature that ties a kept pattern cache to its emitter file.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_identity.h"

namespace kor {

// The emitter file a cache holds the pattern of: its identity, and its
// change time, which a copy keeping the write time (cp -p into the same
// file, or into a new file on a reused inode) still moves on.
struct CacheSource {
  platform::FileIdentity identity;
  int64_t changeSeconds = 0;
  int64_t changeNanoseconds = 0;

  bool operator==(const CacheSource&) const = default;

  static CacheSource Of(const struct stat& info);
  // The open file; nullopt when it cannot be examined.
  static std::optional<CacheSource> OfDescriptor(int fd);
  // The file path names now, a link followed; nullopt when there is none.
  static std::optional<CacheSource> OfName(const std::string& path);
};

// "KORLOBE cache v3; size %.0f; mtime %.0f; ns %d; ctime %.0f; cns %d;
// device %llu; inode %llu; N %d; F %.12g;" with the emitter file's size,
// modification time and change time (seconds, then nanoseconds), device and
// inode, N and the frequency in hertz: two files of the same size written
// in the same second differ in the rest. False when the file cannot be
// examined.
bool MakeCacheSignature(const std::string& inputPath, int emitterCount, double frequencyHz,
                        std::string& signature);

// The signature of the file that source describes (taken from the open
// emitter file before its first byte is read: a cache holds the pattern of
// those bytes, whatever the name holds later).
std::string CacheSignature(const CacheSource& source, int emitterCount, double frequencyHz);

}  // namespace kor
