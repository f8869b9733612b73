#include "solver/app/task_file_copy.h"

#include <sys/stat.h>

#include "platform/atomic_file.h"
#include "platform/text_lines.h"

namespace kor::app {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

bool CopyTaskFile(const std::string& source, const std::string& target) {
  if (source.empty() || target.empty() || SameFile(source, target)) return false;
  std::string bytes;
  if (!platform::ReadWholeFile(source, bytes)) return false;
  platform::AtomicFileWriter writer;
  if (!writer.Open(target)) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), writer.file()) != bytes.size()) {
    writer.Abort();
    return false;
  }
  return writer.Commit();
}

}  // namespace kor::app
