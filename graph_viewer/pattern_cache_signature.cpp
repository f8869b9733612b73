#include "graph_viewer/pattern_cache_signature.h"

#include <sys/stat.h>

#include "graph_viewer/pattern_constants.h"
#include "platform/c_locale.h"

namespace kor {

bool MakeCacheSignature(const std::string& inputPath, int emitterCount, double frequencyHz,
                        std::string& signature) {
  struct stat info {};
  if (stat(inputPath.c_str(), &info) != 0) return false;
  signature = platform::FormatC("KORLOBE cache v1; size %.0f; mtime %.0f; N %d; F %.12g;",
                                static_cast<double>(info.st_size),
                                static_cast<double>(info.st_mtime), emitterCount, frequencyHz);
  if (signature.size() > static_cast<size_t>(pattern::kLineBuffer - 1))
    signature.resize(pattern::kLineBuffer - 1);
  return true;
}

}  // namespace kor
