/*
 * Tests how the local manual is found. ManualSearchFolders lists the program's folder and its
 * parents, at most six and never /; FindManualUnder tries fixed subfolders of one base in order;
 * FindLocalManual searches each listed folder and finally the install path, and takes only a file,
 * not a folder of that name. Each test builds its own tree under the test temporary folder.
 */
#include "platform/manual_lookup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/tests/test_file_writing.h"

namespace {

namespace fs = std::filesystem;
using Folders = std::vector<std::string>;

// A relative path, joined to each candidate folder.
const char* kManual = "kernels/solvix_ar_x.html";

// A fresh folder tree for one test: root/Zedud/bin is the program's folder.
std::string FreshTree(const std::string& name) {
  const std::string root = std::string(KOR_TEST_TMP_DIR) + "/manual_" + name;
  fs::remove_all(root);
  fs::create_directories(root + "/Zedud/bin");
  return root;
}

void PutFile(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(kor_test::WriteTestFile(path, "<html></html>"));
}

TEST(ManualLookup, FoldersAreTheProgramsAndItsParentsNeverTheRoot) {
  // Each row pairs a program folder with the folders expected: a trailing '/' is dropped, the list
  // stops at six entries or before /, and / or an empty folder gives none.
  const Folders cases[][2] = {
      {{"/opt/Zedud/bin"}, {"/opt/Zedud/bin", "/opt/Zedud", "/opt"}},
      {{"/opt/Zedud/bin/"}, {"/opt/Zedud/bin", "/opt/Zedud", "/opt"}},
      {{"/a/b/c/d/e/f/g/h"},
       {"/a/b/c/d/e/f/g/h", "/a/b/c/d/e/f/g", "/a/b/c/d/e/f", "/a/b/c/d/e", "/a/b/c/d", "/a/b/c"}},
      {{"/bin"}, {"/bin"}},
      {{"/"}, {}},
      {{""}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ManualSearchFolders(c[0][0]), c[1]) << c[0][0];
}

TEST(ManualLookup, SubFoldersAreTriedInTheirOrder) {
  const std::string root = FreshTree("order");
  const std::string base = root + "/Zedud";
  // Each row adds one more candidate; the earliest folder of the list wins.
  const char* folders[] = {"", "docs/", "docs/user-manual/sphinx/_build/html/",
                           "docs/user-manual/"};
  // Each new file is expected to win over the ones already put, so the search goes
  // docs/user-manual/, then the html build folder, then docs/, then the base itself.
  for (const char* folder : folders) {
    PutFile(base + "/" + folder + kManual);
    EXPECT_EQ(platform::FindManualUnder(base, kManual), base + "/" + folder + kManual);
  }
  // A trailing '/' on the base gives the same candidates.
  EXPECT_EQ(platform::FindManualUnder(base + "//", kManual), base + "/docs/user-manual/" + kManual);
}

TEST(ManualLookup, ManualBesideTheParentFolderIsFoundBeforeTheInstallPath) {
  const std::string root = FreshTree("parent");
  const std::string install = root + "/install";
  PutFile(root + "/Zedud/docs/user-manual/" + kManual);
  // Both places hold the manual and the folder under a parent wins, so the install path is asked
  // only after every listed folder.
  PutFile(install + "/docs/" + kManual);
  EXPECT_EQ(platform::FindLocalManual(root + "/Zedud/bin", kManual, install),
            root + "/Zedud/docs/user-manual/" + kManual);
}

TEST(ManualLookup, InstallPathIsTriedLastWithOrWithoutTrailingSlash) {
  const std::string root = FreshTree("install");
  const std::string install = root + "/install";
  PutFile(install + "/docs/user-manual/" + kManual);
  for (const std::string& given : {install, install + "/"})
    EXPECT_EQ(platform::FindLocalManual(root + "/Zedud/bin", kManual, given),
              install + "/docs/user-manual/" + kManual);
  // An empty install path, or one without the manual, gives no result.
  EXPECT_FALSE(platform::FindLocalManual(root + "/Zedud/bin", kManual, "").has_value());
  EXPECT_FALSE(platform::FindLocalManual(root + "/Zedud/bin", kManual, root + "/none").has_value());
}

TEST(ManualLookup, AFolderNamedLikeTheManualIsNotTaken) {
  const std::string root = FreshTree("folder");
  // A directory with the manual's name is passed over; a file of that name in the program's own
  // folder is then found.
  fs::create_directories(root + "/Zedud/bin/docs/" + kManual);
  EXPECT_FALSE(platform::FindLocalManual(root + "/Zedud/bin", kManual, "").has_value());
  PutFile(root + "/Zedud/bin/" + kManual);
  EXPECT_EQ(platform::FindLocalManual(root + "/Zedud/bin", kManual, ""),
            root + "/Zedud/bin/" + kManual);
}

TEST(ManualLookup, OnlySixFoldersAreSearched) {
  const std::string root = FreshTree("depth");
  const std::string deep = root + "/1/2/3/4/5/6";
  fs::create_directories(deep);
  PutFile(root + "/1/" + kManual);  // the sixth folder tried
  // From root/1/2/3/4/5/6 the folders are 6, 5, 4, 3, 2 and root/1, six in all; starting one
  // deeper pushes root/1 out of the list.
  EXPECT_EQ(platform::FindLocalManual(deep, kManual, ""), root + "/1/" + kManual);
  fs::create_directories(deep + "/7");
  EXPECT_FALSE(platform::FindLocalManual(deep + "/7", kManual, "").has_value());
}

TEST(ManualLookup, TheRootIsNeverABase) {
  // Whether or not the file exists under /, an empty or root base gives nothing.
  EXPECT_FALSE(platform::FindManualUnder("/", "etc/hostname").has_value());
  EXPECT_FALSE(platform::FindManualUnder("", "etc/hostname").has_value());
}

}  // namespace
