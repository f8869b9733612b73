#pragma once
// Names where no file can be read or made, also by root, each with the
// reason the system gives: a path through a regular file, a name longer
// than a directory entry holds, a path through a link to itself, a folder
// that does not exist.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kor_test {

struct RefusingPlace {
  const char* what;
  std::string path;
  const char* reason;
};

// Makes in folder what the places need ("plain", a regular file, and
// "loop", a link to itself) and returns the places of a file called name.
inline std::vector<RefusingPlace> RefusingPlaces(const std::string& folder,
                                                 const std::string& name) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  std::ofstream(folder + "/plain") << "a regular file\n";
  if (!fs::is_symlink(folder + "/loop")) fs::create_directory_symlink("loop", folder + "/loop");
  return {
      {"through a regular file", folder + "/plain/" + name, "Not a directory"},
      {"a name too long", folder + "/" + std::string(300, 'n') + name, "File name too long"},
      {"through a link to itself", folder + "/loop/" + name, "Too many levels of symbolic links"},
      {"in a missing folder", folder + "/missing/" + name, "No such file or directory"},
  };
}

}  // namespace kor_test
