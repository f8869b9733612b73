#pragma once
// The signature that ties a kept pattern cache to its emitter file.

#include <string>

#include "platform/file_identity.h"

namespace kor {

// "KORLOBE cache v2; size %.0f; mtime %.0f; ns %d; device %llu; inode %llu;
// N %d; F %.12g;" with the emitter file's size, modification time
// (seconds, then nanoseconds), device and inode, N and the frequency in
// hertz: two files of the same size written in the same second differ in
// the rest. False when the file cannot be examined.
bool MakeCacheSignature(const std::string& inputPath, int emitterCount, double frequencyHz,
                        std::string& signature);

// The signature of the file that identity describes (taken from the open
// emitter file before its first byte is read: a cache holds the pattern of
// those bytes, whatever the name holds later).
std::string CacheSignature(const platform::FileIdentity& identity, int emitterCount,
                           double frequencyHz);

}  // namespace kor
