#include "graph_viewer/owned_file.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/program_file_removal.h"

namespace kor {

void OwnedFile::Claim(const std::string& path, const platform::ProgramFile& file) {
  struct stat info {};
  if (path.empty() || lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    path_.clear();
    return;
  }
  path_ = path;
  row_ = &file;
  file_ = platform::FileIdentity::Of(info);
  changed_ = info.st_ctim;
}

bool OwnedFile::IsGone() const {
  struct stat info {};
  return !path_.empty() && lstat(path_.c_str(), &info) != 0 && errno == ENOENT;
}

void OwnedFile::RemoveIfOwned() {
  if (path_.empty()) return;
  // Every write replaces the file by a new one, so another inode, or the
  // same number given again to a newer file, means another writer; a link
  // put at the name is never ours.
  struct stat info {};
  if (lstat(path_.c_str(), &info) == 0 && file_.SameFileAs(info) &&
      info.st_ctim.tv_sec == changed_.tv_sec && info.st_ctim.tv_nsec == changed_.tv_nsec)
    platform::RemoveProgramFile(path_, *row_);
  path_.clear();
}

}  // namespace kor
