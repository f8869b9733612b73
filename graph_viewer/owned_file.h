#pragma once
// A file that an object wrote and removes when it goes, unless someone has
// written the same name since: a newer writer (a reload of the same list
// writes the same names before the old graphs go) then owns it.

#include <sys/types.h>

#include <string>

namespace kor {

class OwnedFile {
 public:
  // Records the file now at path as ours (after a complete write).
  void Claim(const std::string& path);
  // Removes the file when the name still holds the file we wrote; forgets
  // it either way.
  void RemoveIfOwned();
  bool IsClaimed() const { return !path_.empty(); }

 private:
  std::string path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace kor
