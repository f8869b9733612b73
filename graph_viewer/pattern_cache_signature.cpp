/*
 * Describes an emitter file by its identity and change time, from a stat of a name or of an open
 * descriptor, and turns that, with the emitter count and frequency, into the one-line cache
 * signature.
 */
#include "graph_viewer/pattern_cache_signature.h"

#include "graph_viewer/pattern_constants.h"
#include "platform/c_locale.h"

namespace kor {

CacheSource CacheSource::Of(const struct stat& info) {
  return CacheSource{platform::FileIdentity::Of(info), static_cast<int64_t>(info.st_ctim.tv_sec),
                     static_cast<int64_t>(info.st_ctim.tv_nsec)};
}

std::optional<CacheSource> CacheSource::OfDescriptor(int fd) {
  struct stat info {};
  // fstat describes the file already open, so a later rename or replacement of the name does not
  // change the result.
  if (fstat(fd, &info) != 0) return std::nullopt;
  return Of(info);
}

std::optional<CacheSource> CacheSource::OfName(const std::string& path) {
  struct stat info {};
  // An empty path gives nullopt without calling stat.
  if (path.empty() || stat(path.c_str(), &info) != 0) return std::nullopt;
  return Of(info);
}

bool MakeCacheSignature(const std::string& inputPath, int emitterCount, double frequencyHz,
                        std::string& signature) {
  const auto source = CacheSource::OfName(inputPath);
  if (!source) return false;
  signature = CacheSignature(*source, emitterCount, frequencyHz);
  return true;
}

std::string CacheSignature(const CacheSource& source, int emitterCount, double frequencyHz) {
  const platform::FileIdentity& identity = source.identity;
  std::string signature = platform::FormatC(
      "KORLOBE cache v3; size %.0f; mtime %.0f; ns %d; ctime %.0f; cns %d; device %llu; inode "
      "%llu; N %d; F %.12g;",
      static_cast<double>(identity.size), static_cast<double>(identity.seconds),
      static_cast<int>(identity.nanoseconds), static_cast<double>(source.changeSeconds),
      static_cast<int>(source.changeNanoseconds), static_cast<unsigned long long>(identity.device),
      static_cast<unsigned long long>(identity.inode), emitterCount, frequencyHz);
  // Cut to 999 characters: the check file is read back one line piece at a time and compared with
  // this text.
  if (signature.size() > static_cast<size_t>(pattern::kLineBuffer - 1))
    signature.resize(pattern::kLineBuffer - 1);
  return signature;
}

}  // namespace kor
