#include "solver/app/task_file_copy.h"

#include <sys/stat.h>

#include "platform/atomic_file.h"
#include "platform/file_identity.h"
#include "platform/text_lines.h"

namespace kor::app {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  const auto fileA = platform::FileIdentity::OfName(a);
  const auto fileB = platform::FileIdentity::OfName(b);
  return fileA && fileB && fileA->SameFileAs(*fileB);
}

}  // namespace

bool CopyTaskFile(const std::string& source, const std::string& target) {
  if (source.empty() || target.empty() || SameFile(source, target)) return false;
  std::string bytes;
  if (!platform::ReadWholeFile(source, bytes)) return false;
  platform::AtomicFileWriter writer;
  if (!writer.Open(target, platform::files::kTaskCopy)) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), writer.file()) != bytes.size()) {
    writer.Abort();
    return false;
  }
  return writer.Commit();
}

}  // namespace kor::app
