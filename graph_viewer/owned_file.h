#pragma once
// A file that an object wrote and removes when it goes, unless someone has
// written the same name since: a newer writer (a reload of the same list
// writes the same names before the old graphs go) then owns it.

#include <sys/types.h>

#include <ctime>
#include <string>

#include "platform/file_identity.h"
#include "platform/program_files.h"

namespace kor {

class OwnedFile {
 public:
  // Records the file now at path, a name of file's row, as ours (after a
  // complete write).
  void Claim(const std::string& path, const platform::ProgramFile& file);
  // Removes the file through the door when the name still holds the file
  // we wrote; forgets it either way.
  void RemoveIfOwned();
  bool IsClaimed() const { return !path_.empty(); }
  // Claimed, and nothing is at the name any more.
  bool IsGone() const;

 private:
  std::string path_;
  const platform::ProgramFile* row_ = nullptr;
  platform::FileIdentity file_;
  // A file system may give a freed inode number to the next new file, so
  // the time of the last change tells our file from a later one too.
  timespec changed_{};
};

}  // namespace kor
