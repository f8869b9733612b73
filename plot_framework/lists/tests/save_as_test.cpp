// Save As: the list itself named another way (a linked folder, a link to
// the file, a hard link) is saved as the plain save saves it, with its
// guards; a Save As that writes nothing leaves the document on its old
// file; a user's Save As onto a link writes through the link.

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "list_test_fixture.h"
#include "platform/atomic_file.h"

namespace {

using Doc = GraphListDocument;
namespace fs = std::filesystem;

using SaveAs = ListTest;

// Ways of naming lists/l.agl other than its own path.
struct Spelling {
  const char* name;
  // Makes the other name in the test's folder and returns it.
  std::function<std::string(const std::string& dir)> make;
  // Whether the name still shows the list after a save renamed a new file
  // over it (a hard link keeps the old file).
  bool followsSaves = true;
};

std::vector<Spelling> OtherSpellings() {
  return {
      {"linked folder",
       [](const std::string& dir) {
         fs::create_directory_symlink(dir + "/lists", dir + "/linked");
         return dir + "/linked/l.agl";
       }},
      {"link to the file",
       [](const std::string& dir) {
         fs::create_symlink(dir + "/lists/l.agl", dir + "/link.agl");
         return dir + "/link.agl";
       }},
      {"hard link",
       [](const std::string& dir) {
         fs::create_hard_link(dir + "/lists/l.agl", dir + "/hard.agl");
         return dir + "/hard.agl";
       },
       false},
      {"dot and dot-dot", [](const std::string& dir) { return dir + "/lists/./../lists/l.agl"; }},
  };
}

// A list of more graphs than a plot holds does not load: under any name it
// stays whole, and the refusal is told.
TEST_F(SaveAs, TheListItselfThatDidNotLoadIsKeptUnderAnyName) {
  Write("a.dat", kThreePoints);
  std::string text = "#ANGLELIST\n";
  for (int i = 0; i < 100001; ++i) text += "../a.dat\n";
  for (const Spelling& spelling : OtherSpellings()) {
    SCOPED_TRACE(spelling.name);
    fs::remove_all(dir_);
    Write("a.dat", kThreePoints);
    Write("lists/l.agl", text);
    auto doc = Open(Path("lists/l.agl"));
    ASSERT_NE(doc->ErrorText(), "");
    const std::string other = spelling.make(dir_);
    EXPECT_EQ(doc->SaveAs(other), Doc::kListNotHeld);
    EXPECT_EQ(Read(Path("lists/l.agl")), text);
    EXPECT_EQ(doc->GetPathName(), Path("lists/l.agl"));
    EXPECT_EQ(doc->SaveErrorText(),
              Path("lists/l.agl") + " did not load whole: writing it would drop what was not read");
  }
}

// Lines another program added since the list was read are never written
// over; a list read again is then saved in place, its links and hard links
// staying what they were.
TEST_F(SaveAs, TheListItselfChangedOnDiskIsReadAgainFirst) {
  for (const Spelling& spelling : OtherSpellings()) {
    SCOPED_TRACE(spelling.name);
    fs::remove_all(dir_);
    Write("a.dat", kThreePoints);
    Write("lists/l.agl", "#ANGLELIST\n../a.dat A 1 1 1 1 1\n");
    auto doc = Open(Path("lists/l.agl"));
    ASSERT_EQ(doc->GraphCount(), 1);
    const std::string other = spelling.make(dir_);
    // Appended in place: a hard link sees it too.
    {
      std::FILE* f = std::fopen(Path("lists/l.agl").c_str(), "ab");
      ASSERT_NE(f, nullptr);
      std::fputs("../a.dat B 1 1 1 1 1\n", f);
      std::fclose(f);
    }
    const std::string appended = Read(Path("lists/l.agl"));
    doc->Parameters().Xmin = 7;
    EXPECT_EQ(doc->SaveAs(other), Doc::kListChangedOnDisk);
    EXPECT_EQ(Read(Path("lists/l.agl")), appended);
    EXPECT_EQ(doc->SaveErrorText(), Path("lists/l.agl") + " changed on disk since it was read");

    doc->ReloadAll();
    doc->Parameters().Xmin = 7;
    ASSERT_EQ(doc->SaveAs(other), Doc::kSaved);
    EXPECT_EQ(doc->GetPathName(), Path("lists/l.agl"));
    EXPECT_EQ(doc->SaveErrorText(), "");
    const std::string saved = Read(Path("lists/l.agl"));
    EXPECT_NE(saved.find("\r\n../a.dat A 1 1 1 1 1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\n../a.dat B 1 1 1 1 1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\n#Xmin 7"), std::string::npos);
    if (spelling.followsSaves) {
      EXPECT_EQ(Read(other), saved);
    }
    EXPECT_FALSE(fs::is_symlink(Path("lists/l.agl")));
  }
}

// A Save As into a folder that does not exist writes nothing and keeps the
// document where it was: its names are not rebased and the next save goes
// to the old file.
TEST_F(SaveAs, AFailedSaveAsLeavesTheDocumentOnItsOldFile) {
  Write("a.dat", kThreePoints);
  Write("lists/l.agl", "#ANGLELIST\n../a.dat A 1 1 1 1 1\n");
  auto doc = Open(Path("lists/l.agl"));
  ASSERT_EQ(doc->GraphCount(), 1);
  const std::string missing = Path("no/such/folder/l.agl");
  EXPECT_EQ(doc->SaveAs(missing), Doc::kSaveFailed);
  EXPECT_EQ(doc->SaveErrorText(),
            "when open file for write " + missing + ": No such file or directory");
  EXPECT_EQ(doc->GetPathName(), Path("lists/l.agl"));
  EXPECT_EQ(doc->Graph(0).TFileName, "../a.dat");
  EXPECT_FALSE(fs::exists(Path("no")));

  doc->Parameters().Xmin = 5;
  ASSERT_EQ(doc->SaveParameters(), Doc::kSaved);
  const std::string saved = Read(Path("lists/l.agl"));
  EXPECT_NE(saved.find("\r\n#Xmin 5"), std::string::npos);
  EXPECT_NE(saved.find("\r\n../a.dat A 1 1 1 1 1\r\n"), std::string::npos);

  // A failed write at the new name is the same.
  fs::create_directories(Path("other"));
  platform::AtomicFileWriter::FailNextCommitForTest();
  EXPECT_EQ(doc->SaveAs(Path("other/l.agl")), Doc::kSaveFailed);
  EXPECT_FALSE(fs::exists(Path("other/l.agl")));
  EXPECT_EQ(doc->GetPathName(), Path("lists/l.agl"));
  EXPECT_EQ(doc->Graph(0).TFileName, "../a.dat");
}

// The user's own choice of a link is written through: the file it names
// gets the list, the link stays.
TEST_F(SaveAs, ALinkTheUserChoseIsWrittenThrough) {
  Write("a.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\na.dat A 1 1 1 1 1\n");
  Write("kept/target.agl", "old\n");
  fs::create_symlink(Path("kept/target.agl"), Path("link.agl"));
  auto doc = Open(Path("l.agl"));
  ASSERT_EQ(doc->SaveAs(Path("link.agl")), Doc::kSaved);
  EXPECT_TRUE(fs::is_symlink(Path("link.agl")));
  EXPECT_NE(Read(Path("kept/target.agl")).find("\r\na.dat A 1 1 1 1 1\r\n"), std::string::npos);
}

}  // namespace
