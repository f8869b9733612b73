#include "graph_viewer/pattern_cache_signature.h"

#include <sys/stat.h>

#include "graph_viewer/pattern_constants.h"
#include "platform/c_locale.h"

namespace kor {

bool MakeCacheSignature(const std::string& inputPath, int emitterCount, double frequencyHz,
                        std::string& signature) {
  struct stat info {};
  if (stat(inputPath.c_str(), &info) != 0) return false;
  ReadFileIdentity identity;
  identity.size = info.st_size;
  identity.modified = info.st_mtim;
  signature = CacheSignature(identity, emitterCount, frequencyHz);
  return true;
}

std::string CacheSignature(const ReadFileIdentity& identity, int emitterCount, double frequencyHz) {
  std::string signature = platform::FormatC(
      "KORLOBE cache v1; size %.0f; mtime %.0f; N %d; F %.12g;", static_cast<double>(identity.size),
      static_cast<double>(identity.modified.tv_sec), emitterCount, frequencyHz);
  if (signature.size() > static_cast<size_t>(pattern::kLineBuffer - 1))
    signature.resize(pattern::kLineBuffer - 1);
  return signature;
}

ReadFileIdentity ReadFileIdentity::Of(int fd) {
  ReadFileIdentity identity;
  struct stat info {};
  if (fstat(fd, &info) != 0) return identity;
  identity.valid = true;
  identity.device = info.st_dev;
  identity.inode = info.st_ino;
  identity.size = info.st_size;
  identity.modified = info.st_mtim;
  return identity;
}

bool ReadFileIdentity::Matches(const struct stat& now) const {
  return valid && now.st_dev == device && now.st_ino == inode && now.st_size == size &&
         now.st_mtim.tv_sec == modified.tv_sec && now.st_mtim.tv_nsec == modified.tv_nsec;
}

bool ReadFileIdentity::MatchesName(const std::string& path) const {
  struct stat now {};
  return stat(path.c_str(), &now) == 0 && Matches(now);
}

}  // namespace kor
