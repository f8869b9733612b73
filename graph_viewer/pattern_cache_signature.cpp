#include "graph_viewer/pattern_cache_signature.h"

#include "graph_viewer/pattern_constants.h"
#include "platform/c_locale.h"

namespace kor {

bool MakeCacheSignature(const std::string& inputPath, int emitterCount, double frequencyHz,
                        std::string& signature) {
  const auto identity = platform::FileIdentity::OfName(inputPath);
  if (!identity) return false;
  signature = CacheSignature(*identity, emitterCount, frequencyHz);
  return true;
}

std::string CacheSignature(const platform::FileIdentity& identity, int emitterCount,
                           double frequencyHz) {
  std::string signature = platform::FormatC(
      "KORLOBE cache v2; size %.0f; mtime %.0f; ns %d; device %llu; inode %llu; N %d; F %.12g;",
      static_cast<double>(identity.size), static_cast<double>(identity.seconds),
      static_cast<int>(identity.nanoseconds), static_cast<unsigned long long>(identity.device),
      static_cast<unsigned long long>(identity.inode), emitterCount, frequencyHz);
  if (signature.size() > static_cast<size_t>(pattern::kLineBuffer - 1))
    signature.resize(pattern::kLineBuffer - 1);
  return signature;
}

}  // namespace kor
