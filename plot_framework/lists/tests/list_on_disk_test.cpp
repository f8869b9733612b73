// The list on disk against the document in memory: a save never writes
// over lines that another program or window wrote since the list was read,
// nor over a list that did not load whole; lines go back whole; Save As
// carries the document's own extra lines; a list empty for a moment keeps
// the graphs shown; a folder that takes no files still shows the data.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "list_test_fixture.h"
#include "platform/atomic_file.h"
#include "plot_framework/lists/list_file_text.h"

namespace {

using Doc = GraphListDocument;

// An editor's ways of saving: a new file renamed over the list, or the
// list itself truncated and written again.
void RewriteByRename(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".editor~";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  ASSERT_EQ(std::rename(temporary.c_str(), path.c_str()), 0);
}

void RewriteInPlace(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(ftruncate(fileno(f), 0), 0);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

struct Rewrite {
  const char* name;
  void (*write)(const std::string& path, const std::string& text);
};
const Rewrite kRewrites[] = {{"rename", RewriteByRename}, {"in place", RewriteInPlace}};

size_t Count(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

using ListOnDisk = ListTest;

// The list edited while shown (its graph line added in the editor), then a
// view change before the reload: nothing is written until the list is read
// again, and then the view change and the editor's line are both saved.
TEST_F(ListOnDisk, AListRewrittenSinceItWasReadIsReadAgainBeforeASave) {
  Write("a.dat", kThreePoints);
  Write("b.dat", kThreePoints);
  for (const Rewrite& rewrite : kRewrites) {
    SCOPED_TRACE(rewrite.name);
    Write("l.agl", "#ANGLELIST\n#Xmin 1\na.dat A 1 1 1 1 1\n");
    auto doc = Open(Path("l.agl"));
    ASSERT_EQ(doc->GraphCount(), 1);
    const std::string edited =
        "#ANGLELIST\n#Xmin 1\na.dat A 1 1 1 1 1\n! added in the editor\nb.dat B 1 1 1 1 1\n";
    rewrite.write(Path("l.agl"), edited);
    doc->Parameters().Xmin = 2;  // the view change
    EXPECT_EQ(doc->SaveParameters(), Doc::kListChangedOnDisk);
    EXPECT_EQ(Read(Path("l.agl")), edited);

    doc->ReloadAll();
    ASSERT_EQ(doc->GraphCount(), 2);
    ASSERT_EQ(doc->SaveParameters(), Doc::kSaved);
    const std::string saved = Read(Path("l.agl"));
    EXPECT_NE(saved.find("\r\n#Xmin 2\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\n! added in the editor\r\nb.dat B 1 1 1 1 1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\na.dat A 1 1 1 1 1\r\n"), std::string::npos);
    // Its own write does not count as a change.
    EXPECT_EQ(doc->SaveParameters(), Doc::kSaved);
  }
}

// Two windows on one list: a save of one is a change on disk for the other.
TEST_F(ListOnDisk, TwoDocumentsOnOneListNeverDropWhatTheOtherSaved) {
  Write("a.dat", kThreePoints);
  Write("b.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\na.dat A 1 1 1 1 1\n");
  auto first = Open(Path("l.agl"));
  auto second = Open(Path("l.agl"));
  ASSERT_EQ(first->AddDataFile(Path("b.dat")), 0);
  first->ReloadAll();
  ASSERT_EQ(first->GraphCount(), 2);
  ASSERT_EQ(first->SaveParameters(), Doc::kSaved);
  second->Parameters().Ymax = 5;
  EXPECT_EQ(second->SaveParameters(), Doc::kListChangedOnDisk);
  second->ReloadAll();
  ASSERT_EQ(second->SaveParameters(), Doc::kSaved);
  const std::string saved = Read(Path("l.agl"));
  EXPECT_NE(saved.find("\r\nb.dat b.dat 1 1 1 1 1\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\n#Ymax 5\r\n"), std::string::npos);
}

// CR alone ends a line as CR LF and LF do: the graphs and the notes load
// and a save keeps them.
TEST_F(ListOnDisk, CarriageReturnsAloneEndLines) {
  Write("a.dat", kThreePoints);
  Write("b.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\r#Xmin 3\r! a note\ra.dat A 1 1 1 1 1\r\rb.dat B 0 1 1 1 1\r");
  auto doc = Open(Path("l.agl"));
  EXPECT_EQ(doc->ErrorText(), "");
  ASSERT_EQ(doc->GraphCount(), 2);
  EXPECT_EQ(doc->Parameters().Xmin, 3.0);
  EXPECT_EQ(doc->Graph(1).DrawFlag, 0);
  ASSERT_EQ(doc->SaveParameters(), Doc::kSaved);
  const std::string saved = Read(Path("l.agl"));
  EXPECT_NE(saved.find("\r\n! a note\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\na.dat A 1 1 1 1 1\r\nb.dat B 0 1 1 1 1\r\n"), std::string::npos);
}

// A list that does not load whole is never written over by a save.
TEST_F(ListOnDisk, AListThatFailedToLoadIsNeverSavedOver) {
  Write("a.dat", kThreePoints);
  std::string many = "#ANGLELIST\n! a hundred thousand and one graphs\n";
  for (int k = 0; k <= 100000; ++k) many += "a.dat G" + std::to_string(k) + " 0 1 1 1 1\n";
  Write("many.agl", many);
  Write("unreadable.agl", "#ANGLELIST\na.dat A 1 1 1 1 1\n");
  ASSERT_EQ(chmod(Path("unreadable.agl").c_str(), 0), 0);
  struct Case {
    const char* name;
    std::string error;
  };
  const bool root = geteuid() == 0;  // root reads any file
  for (const Case& c : {Case{"many.agl", "fatal - not memory for graphics array"},
                        Case{"unreadable.agl", root ? "" : "number of graphic = 0"}}) {
    SCOPED_TRACE(c.name);
    if (c.error.empty()) continue;
    const std::string before = Read(Path(c.name));
    auto doc = Open(Path(c.name));
    EXPECT_EQ(doc->ErrorText(), c.error);
    doc->Parameters().Xmin = 2;
    EXPECT_EQ(doc->SaveParameters(), Doc::kListNotHeld);
    EXPECT_EQ(Read(Path(c.name)), before);
  }
}

// Lines longer than any buffer are read and written back whole: a long
// comment stays one comment, a long legend one graph line.
TEST_F(ListOnDisk, LongLinesAreWrittenBackWhole) {
  Write("a.dat", kThreePoints);
  const std::string comment = "! " + std::string(1 << 20, 'c') + " a.dat X 1 1 1 1 1";
  const std::string legend(12000, 'L');
  Write("l.agl", "#ANGLELIST\n" + comment + "\na.dat " + legend + " 1 1 1 1 1\n");
  auto doc = Open(Path("l.agl"));
  ASSERT_EQ(doc->GraphCount(), 1);
  EXPECT_EQ(doc->Graph(0).GraphicsName, legend);
  ASSERT_EQ(doc->SaveParameters(), Doc::kSaved);
  const std::string saved = Read(Path("l.agl"));
  EXPECT_NE(saved.find("\r\n" + comment + "\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\na.dat " + legend + " 1 1 1 1 1\r\n"), std::string::npos);
  EXPECT_EQ(Count(saved, " 1 1 1 1 1\r\n"), 2u);  // the comment's and the graph's
  auto again = Open(Path("l.agl"));
  EXPECT_EQ(again->GraphCount(), 1);
}

// Save As writes the document's own comments and keys of other tools, never
// those of the file it replaces.
TEST_F(ListOnDisk, SaveAsCarriesTheDocumentsOwnExtraLines) {
  Write("a.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\n! my note\n#MyKey 1\na.dat A 1 1 1 1 1\n");
  Write("other.agl", "#ANGLELIST\n! their note\n#TheirKey 2\na.dat T 1 1 1 1 1\n");
  for (const char* target : {"other.agl", "new.agl"}) {
    SCOPED_TRACE(target);
    auto doc = Open(Path("l.agl"));
    ASSERT_EQ(doc->SaveAs(Path(target)), Doc::kSaved);
    EXPECT_EQ(doc->GetPathName(), Path(target));
    const std::string saved = Read(Path(target));
    EXPECT_NE(saved.find("\r\n! my note\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\n#MyKey 1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\na.dat A 1 1 1 1 1\r\n"), std::string::npos);
    EXPECT_EQ(saved.find("their note"), std::string::npos);
    EXPECT_EQ(saved.find("#TheirKey"), std::string::npos);
    EXPECT_EQ(saved.find("a.dat T"), std::string::npos);
    // The next save there is an ordinary one.
    EXPECT_EQ(doc->SaveParameters(), Doc::kSaved);
    EXPECT_EQ(Read(Path(target)), saved);
  }
}

// Data files whose names begin with '#' or '!' get lists that read back.
TEST_F(ListOnDisk, NamesThatLookLikeKeysOrCommentsAreQuoted) {
  for (const std::string name : {"#x.dat", "!y.dat", "#PointDrawFlag"}) {
    SCOPED_TRACE(name);
    Write(name, kThreePoints);
    auto doc = Open(Path(name));
    EXPECT_EQ(doc->ErrorText(), "");
    const std::string list = doc->GetPathName();
    auto again = Open(list);
    EXPECT_EQ(again->ErrorText(), "");
    ASSERT_EQ(again->GraphCount(), 1);
    EXPECT_EQ(again->Graph(0).TFileName, name);
    EXPECT_EQ(again->Graph(0).GraphicsName, name);
    EXPECT_EQ(again->Graph(0).PointCount(), 3);
    // Added to another list, and saved again.
    Write("l.agl", "#ANGLELIST\n");
    auto added = Open(Path("l.agl"));
    ASSERT_EQ(added->AddDataFile(Path(name)), 0);
    added->ReloadAll();
    ASSERT_EQ(added->GraphCount(), 1);
    ASSERT_EQ(added->SaveParameters(), Doc::kSaved);
    auto saved = Open(Path("l.agl"));
    ASSERT_EQ(saved->GraphCount(), 1);
    EXPECT_EQ(saved->Graph(0).TFileName, name);
  }
}

// The file-time check finds the list empty or gone for a moment (an editor
// saving in place): the graphs stay, no list is made for it, and it is read
// again: at the next check when it is there (an editor may write it whole
// within the same tick of the clock), once it is back when it is gone (a
// reload at every check would bring a wait window up every time).
TEST_F(ListOnDisk, AListEmptyOrGoneForAMomentKeepsTheGraphsShown) {
  Write("a.dat", kThreePoints);
  const std::string full = "#ANGLELIST\na.dat A 1 1 1 1 1\n";
  struct Break {
    std::function<void()> apply;
    bool gone;
  };
  const Break breaks[] = {
      {[&] { RewriteInPlace(Path("l.agl"), ""); }, false},
      {[&] { RewriteInPlace(Path("l.agl"), "half a li"); }, false},
      {[&] { std::filesystem::remove(Path("l.agl")); }, true},
  };
  for (size_t k = 0; k < std::size(breaks); ++k) {
    SCOPED_TRACE(k);
    Write("l.agl", full);
    auto doc = Open(Path("l.agl"));
    ASSERT_EQ(doc->GraphCount(), 1);
    doc->UpdateFileTimes();
    breaks[k].apply();
    doc->UpdateFileTimes();
    doc->ReloadAll();
    EXPECT_EQ(doc->GetPathName(), Path("l.agl"));
    EXPECT_EQ(doc->ErrorText(), "");
    ASSERT_EQ(doc->GraphCount(), 1);
    EXPECT_EQ(doc->Graph(0).PointCount(), 3);
    EXPECT_FALSE(std::filesystem::exists(Path("l.$gl")));
    // Nothing is saved over it meanwhile.
    EXPECT_NE(doc->SaveParameters(), Doc::kSaved);
    if (breaks[k].gone) {
      // No check reads it while it stays away; the first after it is back does.
      EXPECT_EQ(doc->UpdateFileTimes(), 0);
      EXPECT_EQ(doc->UpdateFileTimes(), 0);
      RewriteByRename(Path("l.agl"), full + "a.dat B 1 1 1 1 1\n");
      EXPECT_EQ(doc->UpdateFileTimes(), 1);
    } else {
      // Tried again at the next check, also when the file did not change.
      EXPECT_EQ(doc->UpdateFileTimes(), 1);
      RewriteByRename(Path("l.agl"), full + "a.dat B 1 1 1 1 1\n");
    }
    doc->ReloadAll();
    EXPECT_EQ(doc->GraphCount(), 2);
    EXPECT_EQ(doc->UpdateFileTimes(), 0);
  }
}

// A failed save leaves the plot: the document's error stays empty and the
// save's own text says why.
TEST_F(ListOnDisk, AFailedSaveKeepsThePlotAndSaysWhy) {
  Write("a.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\na.dat A 1 1 1 1 1\n");
  auto doc = Open(Path("l.agl"));
  const std::string before = Read(Path("l.agl"));
  doc->Parameters().Xmin = 2;
  platform::AtomicFileWriter::FailNextCommitForTest();
  EXPECT_EQ(doc->SaveParameters(), Doc::kSaveFailed);
  EXPECT_EQ(doc->ErrorText(), "");
  EXPECT_EQ(doc->SaveErrorText(),
            "when write in data file " + Path("l.agl") + ": Input/output error");
  EXPECT_EQ(Read(Path("l.agl")), before);
  EXPECT_EQ(doc->SaveParameters(), Doc::kSaved);
  EXPECT_EQ(doc->SaveErrorText(), "");
}

// A data file whose list cannot be written beside it is shown all the
// same, from a list kept in memory; a later save writes it once it can.
TEST_F(ListOnDisk, ADataFileIsShownWhenItsListCannotBeWritten) {
  Write("pat.dat", kThreePoints);
  platform::AtomicFileWriter::FailNextCommitForTest();
  auto doc = Open(Path("pat.dat"));
  EXPECT_EQ(doc->ErrorText(), "");
  EXPECT_EQ(doc->GetPathName(), Path("pat.agl"));
  ASSERT_EQ(doc->GraphCount(), 1);
  EXPECT_EQ(doc->Graph(0).PointCount(), 3);
  EXPECT_EQ(doc->SaveErrorText(),
            "when open file for write " + Path("pat.agl") + ": Input/output error");
  EXPECT_FALSE(std::filesystem::exists(Path("pat.agl")));
  // A reload reads the list in memory again.
  doc->ReloadAll();
  ASSERT_EQ(doc->GraphCount(), 1);
  EXPECT_EQ(doc->Graph(0).PointCount(), 3);
  EXPECT_EQ(doc->ErrorText(), "");
  ASSERT_EQ(doc->SaveParameters(), Doc::kSaved);
  auto reopened = Open(Path("pat.agl"));
  ASSERT_EQ(reopened->GraphCount(), 1);
  EXPECT_EQ(reopened->Graph(0).TFileName, "pat.dat");
}

// The same with a folder the user may not write (not as root, who may).
TEST_F(ListOnDisk, AReadOnlyFolderShowsItsDataAndKeepsItsList) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  Write("ro/pat.dat", kThreePoints);
  Write("ro/l.agl", "#ANGLELIST\npat.dat P 1 1 1 1 1\n");
  ASSERT_EQ(chmod(Path("ro").c_str(), 0555), 0);
  auto data = Open(Path("ro/pat.dat"));
  EXPECT_EQ(data->ErrorText(), "");
  ASSERT_EQ(data->GraphCount(), 1);
  EXPECT_EQ(data->Graph(0).PointCount(), 3);
  auto list = Open(Path("ro/l.agl"));
  const std::string before = Read(Path("ro/l.agl"));
  list->Parameters().Xmin = 2;
  EXPECT_EQ(list->SaveParameters(), Doc::kSaveFailed);
  EXPECT_EQ(list->ErrorText(), "");
  EXPECT_EQ(list->SaveErrorText(),
            "when open file for write " + Path("ro/l.agl") + ": Permission denied");
  EXPECT_EQ(Read(Path("ro/l.agl")), before);
  chmod(Path("ro").c_str(), 0755);
}

// Keys changed in the editor are taken at the next reload; a key the view
// changed meanwhile stays the view's, and a save writes both.
TEST_F(ListOnDisk, KeysEditedOnDiskAreTakenAndTheDocumentsOwnStay) {
  Write("a.dat", kThreePoints);
  for (const Rewrite& rewrite : kRewrites) {
    SCOPED_TRACE(rewrite.name);
    Write("l.agl", "#ANGLELIST\n#nYType 0\n#Ymax 1\n#Xmin 1\na.dat A 1 1 1 1 1\n");
    auto doc = Open(Path("l.agl"));
    ASSERT_EQ(doc->GraphCount(), 1);
    EXPECT_FALSE(doc->TookListKeys());
    doc->Parameters().Ymax = 5;  // a zoom not yet saved
    rewrite.write(Path("l.agl"),
                  "#ANGLELIST\n#nYType 4\n#Ymax 1\n#Xmin 2\n#sDrawGridColor 255;\n"
                  "a.dat A 1 1 1 1 1\n");
    EXPECT_TRUE(doc->ListChangedOnDisk());
    doc->ReloadAll();
    EXPECT_TRUE(doc->TookListKeys());
    EXPECT_EQ(doc->Parameters().nYType, 4);
    EXPECT_EQ(doc->Parameters().Xmin, 2.0);
    EXPECT_EQ(doc->Parameters().sDrawGridColor, 255u);
    EXPECT_EQ(doc->Parameters().Ymax, 5.0);
    ASSERT_EQ(doc->SaveParameters(), Doc::kSaved);
    const std::string saved = Read(Path("l.agl"));
    EXPECT_NE(saved.find("\r\n#nYType 4\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\n#Xmin 2\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\n#Ymax 5\r\n"), std::string::npos);
    // A reload of the list it wrote itself takes nothing.
    doc->ReloadAll();
    EXPECT_FALSE(doc->TookListKeys());
  }
}

std::string g_raceList;
std::string g_raceText;
// Another program renames its list over the name while the save writes.
void RenameNewerListIn(const std::string& path) {
  if (g_raceText.empty()) return;
  RewriteByRename(path, g_raceText);
  g_raceText.clear();
}

// A list another program writes while the save writes its text is never
// renamed over: the save says the list changed, and after the reload both
// are kept.
TEST_F(ListOnDisk, AListWrittenWhileTheSaveWritesIsNotRenamedOver) {
  Write("a.dat", kThreePoints);
  Write("b.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\n#Ymax 1\na.dat A 1 1 1 1 1\n");
  auto doc = Open(Path("l.agl"));
  doc->Parameters().Ymax = 5;
  const std::string newer = "#ANGLELIST\n#Ymax 1\na.dat A 1 1 1 1 1\nb.dat B 1 1 1 1 1\n";
  g_raceText = newer;
  SetListWrittenHookForTest(RenameNewerListIn);
  EXPECT_EQ(doc->SaveParameters(), Doc::kListChangedOnDisk);
  SetListWrittenHookForTest(nullptr);
  EXPECT_EQ(Read(Path("l.agl")), newer);
  doc->ReloadAll();
  ASSERT_EQ(doc->GraphCount(), 2);
  ASSERT_EQ(doc->SaveParameters(), Doc::kSaved);
  const std::string saved = Read(Path("l.agl"));
  EXPECT_NE(saved.find("\r\nb.dat B 1 1 1 1 1\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\n#Ymax 5\r\n"), std::string::npos);
  // No temporary file is left beside the list.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 3u);
}

// The line of Add characteristics is appended to the list as it is when
// written, also when another program wrote it after it was read.
TEST_F(ListOnDisk, AnAddedLineGoesOntoTheListAnotherProgramJustWrote) {
  Write("a.dat", kThreePoints);
  Write("b.dat", kThreePoints);
  Write("c.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\na.dat A 1 1 1 1 1\n");
  auto doc = Open(Path("l.agl"));
  g_raceText = "#ANGLELIST\na.dat A 1 1 1 1 1\nb.dat B 1 1 1 1 1\n";
  SetListWrittenHookForTest(RenameNewerListIn);
  EXPECT_EQ(doc->AddDataFile(Path("c.dat")), 0);
  SetListWrittenHookForTest(nullptr);
  const std::string saved = Read(Path("l.agl"));
  EXPECT_NE(saved.find("\nb.dat B 1 1 1 1 1\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nc.dat c.dat 1 1 1 1 1\r\n"), std::string::npos);
}

// A note at the end of a graph line is written back with it.
TEST_F(ListOnDisk, ANoteAtTheEndOfAGraphLineIsKept) {
  Write("a.dat", kThreePoints);
  Write("l.agl",
        "#ANGLELIST\na.dat A 1 1 1 1 1   ! measured 12 May\t\n"
        "{[a.dat]+[a.dat]} Sum 1 1 1 1 1 !twice\n");
  auto doc = Open(Path("l.agl"));
  ASSERT_EQ(doc->GraphCount(), 2);
  doc->Parameters().Xmin = 2;
  ASSERT_EQ(doc->SaveParameters(), Doc::kSaved);
  const std::string saved = Read(Path("l.agl"));
  // A line the save does not change keeps its bytes, note and blanks included.
  EXPECT_NE(saved.find("\r\na.dat A 1 1 1 1 1   ! measured 12 May\t\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\n{[a.dat]+[a.dat]} Sum 1 1 1 1 1 !twice\r\n"), std::string::npos);
  auto again = Open(Path("l.agl"));
  ASSERT_EQ(again->GraphCount(), 2);
  EXPECT_EQ(again->Graph(0).GraphicsName, "A");
}

// The list made beside an opened data file has a name the program picked
// (the spare one when the list's name is taken): a link planted there by
// anyone who may write the folder is replaced, and the file it names, or
// would name, stays as it was.
TEST_F(ListOnDisk, AListMadeBesideADataFileReplacesALinkAtItsName) {
  struct Case {
    const char* what;
    bool victimExists;
  };
  for (const Case& c : {Case{"a link to another file", true}, Case{"a dangling link", false}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_);
    Write("pat.dat", kThreePoints);
    Write("pat.agl", "not a list\r\n");
    Write("other/victim.txt", "precious");
    if (!c.victimExists) std::filesystem::remove(Path("other/victim.txt"));
    std::filesystem::create_symlink(Path("other/victim.txt"), Path("pat.$gl"));
    auto doc = Open(Path("pat.dat"));
    EXPECT_EQ(doc->ErrorText(), "");
    EXPECT_EQ(doc->GetPathName(), Path("pat.$gl"));
    ASSERT_EQ(doc->GraphCount(), 1);
    EXPECT_FALSE(std::filesystem::is_symlink(Path("pat.$gl")));
    EXPECT_EQ(Read(Path("pat.$gl")).rfind("#ANGLELIST", 0), 0u);
    if (c.victimExists)
      EXPECT_EQ(Read(Path("other/victim.txt")), "precious");
    else
      EXPECT_FALSE(std::filesystem::exists(Path("other/victim.txt")));
    EXPECT_EQ(Read(Path("pat.agl")), "not a list\r\n");
  }
}

}  // namespace
