// The export dialog's Delete: what is at the S-matrix name, and its removal.
// A link goes itself (the file in another folder it leads to stays); a name
// that cannot be looked at is told with the system's reason, never thrown.

#include "plot_framework/dialogs/logic/s_matrix_deletion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const std::string& name) {
  const fs::path folder = fs::path(KOR_TEST_TMP_DIR) / name;
  std::error_code ignored;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(folder, ignored);
  fs::create_directories(folder / "elsewhere");
  return folder;
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string Reason(int errorNumber) {
  return std::strerror(errorNumber);
}

// Names the Delete button cannot look at: the message says why.
TEST(SMatrixDeletion, ANameThatCannotBeLookedAtIsToldWithItsReason) {
  const fs::path folder = FreshFolder("s_delete_unreadable");
  fs::create_directory_symlink("loop", folder / "loop");
  struct Case {
    const char* what;
    std::string name;
    int reason;
  };
  std::vector<Case> cases = {
      {"a name over 255 bytes", (folder / (std::string(260, 'n') + ".s")).string(), ENAMETOOLONG},
      {"a folder that is a link to itself", (folder / "loop" / "wg.s").string(), ELOOP},
  };
  // Root searches any folder.
  if (geteuid() != 0) {
    fs::create_directory(folder / "locked");
    Write(folder / "locked" / "wg.s", "S");
    fs::permissions(folder / "locked", fs::perms::none);
    cases.push_back(
        {"a folder that may not be searched", (folder / "locked" / "wg.s").string(), EACCES});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const kor::SMatrixAtName at = kor::LookAtSMatrixName(c.name);
    EXPECT_FALSE(at.present);
    EXPECT_EQ(at.failure, "Can't delete the file " + c.name + ": " + Reason(c.reason));
  }
  std::error_code ignored;
  fs::permissions(folder / "locked", fs::perms::owner_all, fs::perm_options::add, ignored);
}

// What is at the name goes; a link goes itself, whatever it leads to.
TEST(SMatrixDeletion, WhatIsAtTheNameGoesALinkItself) {
  const fs::path folder = FreshFolder("s_delete_present");
  const fs::path target = folder / "elsewhere" / "kept.s";
  Write(target, "the user's S-matrix");
  Write(folder / "plain.s", "S");
  fs::create_symlink(target, folder / "link.s");
  fs::create_symlink("self.s", folder / "self.s");
  fs::create_symlink(folder / "elsewhere" / "missing.s", folder / "dangling.s");
  for (const char* name : {"plain.s", "link.s", "self.s", "dangling.s"}) {
    SCOPED_TRACE(name);
    const std::string path = (folder / name).string();
    const kor::SMatrixAtName at = kor::LookAtSMatrixName(path);
    EXPECT_TRUE(at.present);
    EXPECT_EQ(at.failure, "");
    EXPECT_EQ(kor::DeleteSMatrixFile(path), "");
    std::error_code error;
    EXPECT_EQ(fs::symlink_status(path, error).type(), fs::file_type::not_found);
  }
  EXPECT_EQ(fs::file_size(target), std::string("the user's S-matrix").size());
}

// Nothing there: no question, nothing said.
TEST(SMatrixDeletion, NothingThereIsNoQuestion) {
  const fs::path folder = FreshFolder("s_delete_nothing");
  Write(folder / "file", "not a folder");
  for (const std::string& name :
       {std::string(), (folder / "missing.s").string(), (folder / "file" / "wg.s").string()}) {
    SCOPED_TRACE(name);
    const kor::SMatrixAtName at = kor::LookAtSMatrixName(name);
    EXPECT_FALSE(at.present);
    EXPECT_EQ(at.failure, "");
  }
}

// A FIFO or a folder at the name stays, and that is said.
TEST(SMatrixDeletion, AFifoOrFolderStaysAndIsSaid) {
  const fs::path folder = FreshFolder("s_delete_special");
  ASSERT_EQ(mkfifo((folder / "fifo.s").c_str(), 0600), 0);
  fs::create_directory(folder / "folder.s");
  for (const char* name : {"fifo.s", "folder.s"}) {
    SCOPED_TRACE(name);
    const std::string path = (folder / name).string();
    EXPECT_TRUE(kor::LookAtSMatrixName(path).present);
    EXPECT_EQ(kor::DeleteSMatrixFile(path),
              "Can't delete the file " + path + ": not a regular file");
    EXPECT_TRUE(fs::exists(path));
  }
}

}  // namespace
