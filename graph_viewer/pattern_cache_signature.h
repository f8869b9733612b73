#pragma once
// The signature that ties a kept pattern cache to its emitter file.

#include <string>

namespace kor {

// "KORLOBE cache v1; size %.0f; mtime %.0f; N %d; F %.12g;" with the emitter
// file's size and modification time in seconds, N and the frequency in hertz.
// False when the file cannot be examined.
bool MakeCacheSignature(const std::string& inputPath, int emitterCount, double frequencyHz,
                        std::string& signature);

}  // namespace kor
