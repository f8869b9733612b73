#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "list_test_fixture.h"
#include "platform/atomic_file.h"
#include "platform/file_time.h"
#include "platform/text_lines.h"
#include "plot_framework/lists/untitled_list.h"

namespace {
const char* kHeader = "!Graphics data\r\n";

std::string DataHeader(const std::string& listPath) {
  return std::string(kHeader) + "!file name : " + listPath +
         "\r\n!Graph list of the tests\r\n"
         "!FileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2\r\n";
}

using GraphListDocumentTest = ListTest;

TEST_F(GraphListDocumentTest, DataFileOpensAsANewList) {
  Write("pat.dat", kThreePoints);
  auto doc = Open(Path("pat.dat"));
  EXPECT_EQ(doc->GetPathName(), Path("pat.agl"));
  EXPECT_EQ(Read(Path("pat.agl")), "#ANGLELIST\r\n!Graphics parameters\r\n" +
                                       DataHeader(Path("pat.agl")) +
                                       "pat.dat pat.dat 1 1 1 1 1\r\n");
  EXPECT_EQ(doc->ErrorText(), "");
  ASSERT_EQ(doc->GraphCount(), 1);
  EXPECT_EQ(doc->Graph(0).PointCount(), 3);
  EXPECT_EQ(doc->Graph(0).GraphicsName, "pat.dat");
  EXPECT_EQ(doc->Frequency(), 2.5e9);

  // A second opening finds pat.agl there and makes pat.$gl.
  auto again = Open(Path("pat.dat"));
  EXPECT_EQ(again->GetPathName(), Path("pat.$gl"));
  EXPECT_EQ(Read(Path("pat.$gl")), "#ANGLELIST\r\n!Graphics parameters\r\n" +
                                       DataHeader(Path("pat.$gl")) +
                                       "pat.dat pat.dat 1 1 1 1 1\r\n");
  Write("noext", kThreePoints);
  EXPECT_EQ(Open(Path("noext"))->GetPathName(), Path("noext.agl"));
}

// The list's name beside an opened data file, the spare name and an
// untitled document's name are the program's own choice: a link planted
// there is replaced by the list, the file it points at stays as it was.
TEST_F(GraphListDocumentTest, ALinkAtANameTheProgramPickedIsReplaced) {
  struct Case {
    const char* name;
    const char* existing;  // what is at pat.agl beforehand, or null
    const char* planted;   // the link's name
    const char* target;    // where the link points
  };
  const Case cases[] = {
      {"spare name, link to a file", "#ANGLELIST\n", "pat.$gl", "victim.txt"},
      {"spare name, dangling link", "#ANGLELIST\n", "pat.$gl", "made.txt"},
      {"spare name beside a link", nullptr, "pat.$gl", "victim.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_);
    Write("pat.dat", kThreePoints);
    Write("victim.txt", "the user's text\n");
    if (c.existing) {
      Write("pat.agl", c.existing);
    } else {
      std::filesystem::create_symlink(Path("victim.txt"), Path("pat.agl"));
    }
    std::filesystem::create_symlink(Path(c.target), Path(c.planted));
    auto doc = Open(Path("pat.dat"));
    EXPECT_EQ(doc->ErrorText(), "");
    EXPECT_EQ(doc->GetPathName(), Path(c.planted));
    EXPECT_FALSE(std::filesystem::is_symlink(Path(c.planted)));
    EXPECT_EQ(Read(Path(c.planted)).rfind("#ANGLELIST\r\n", 0), 0u);
    EXPECT_EQ(Read(Path("victim.txt")), "the user's text\n");
    EXPECT_FALSE(std::filesystem::exists(Path("made.txt")));
    if (!c.existing) {
      EXPECT_TRUE(std::filesystem::is_symlink(Path("pat.agl")));
    }
    ASSERT_EQ(doc->GraphCount(), 1);
    EXPECT_EQ(doc->Graph(0).PointCount(), 3);
  }

  // A FIFO at the spare name is neither opened nor replaced: the data are
  // shown from a list kept in memory.
  std::filesystem::remove(Path("pat.$gl"));
  ASSERT_EQ(mkfifo(Path("pat.$gl").c_str(), 0600), 0);
  auto beside = Open(Path("pat.dat"));
  EXPECT_EQ(beside->ErrorText(), "");
  EXPECT_EQ(beside->GraphCount(), 1);
  EXPECT_TRUE(std::filesystem::is_fifo(Path("pat.$gl")));

  // An untitled document's list in its folder: a link at its name is
  // held, and the list goes to the next name.
  std::filesystem::create_symlink(Path("victim.txt"), Path("Untitled1"));
  GraphListDocument untitled(Flavour(), profile_);
  untitled.SetTitle(Path("Untitled1"));
  untitled.ReloadAll();
  EXPECT_TRUE(std::filesystem::is_symlink(Path("Untitled1")));
  EXPECT_EQ(untitled.GetPathName(), Path("Untitled2"));
  EXPECT_EQ(Read(Path("Untitled2")), "#ANGLELIST\r\n!Graphics parameters\r\n");
  EXPECT_EQ(Read(Path("victim.txt")), "the user's text\n");
}

TEST_F(GraphListDocumentTest, DataFileNameWithBlanksIsQuotedInTheNewList) {
  Write("my pattern.dat", kThreePoints);
  auto doc = Open(Path("my pattern.dat"));
  EXPECT_EQ(doc->GetPathName(), Path("my pattern.agl"));
  const std::string text = Read(Path("my pattern.agl"));
  EXPECT_NE(text.find("\r\n\"my pattern.dat\" \"my pattern.dat\" 1 1 1 1 1\r\n"),
            std::string::npos);
  ASSERT_EQ(doc->GraphCount(), 1);
  EXPECT_EQ(doc->Graph(0).PointCount(), 3);
}

// A list names its graphs' files in words that cannot hold a quote, a tab
// or a line end: such a data file is refused with the reason instead of a
// list that names another file, and so is adding it to a list.
TEST_F(GraphListDocumentTest, DataFileNamesAListCannotHoldAreRefused) {
  for (const std::string name : {"a\"b.dat", "\"q.dat", "two\nlines.dat", "tab\tbed.dat"}) {
    SCOPED_TRACE(name);
    Write(name, kThreePoints);
    auto doc = Open(Path(name));
    std::string shown = name;
    for (char& c : shown)
      if (c == '\n' || c == '\t') c = '?';
    EXPECT_EQ(doc->ErrorText(), "the file name " + shown +
                                    " holds a quote, a tab or a line end, which a list cannot "
                                    "hold; rename the file");
    EXPECT_EQ(doc->GraphCount(), 0);
    const std::string stem = name.substr(0, name.size() - 4);
    EXPECT_FALSE(std::filesystem::exists(Path(stem + ".agl")));

    Write("l.agl", "#ANGLELIST\n");
    auto list = Open(Path("l.agl"));
    EXPECT_EQ(list->AddDataFile(Path(name)), 1);
    EXPECT_EQ(Read(Path("l.agl")), "#ANGLELIST\n");
  }
}

TEST_F(GraphListDocumentTest, SignalDocumentsAndMissingFilesAreRefused) {
  Write("x.SIG", "anything");
  auto doc = Open(Path("x.SIG"));
  EXPECT_EQ(doc->ErrorText(),
            Path("x.SIG") + " is a document of the signal viewer, not of this one - open it there");
  EXPECT_EQ(doc->GraphCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("x.agl")));

  auto missing = Open(Path("gone.agl"));
  EXPECT_EQ(missing->ErrorText(),
            "file not found " + Path("gone.agl") + ": No such file or directory");
  std::filesystem::create_directories(Path("folder"));
  EXPECT_EQ(Open(Path("folder"))->ErrorText(),
            "file not found " + Path("folder") + ": Is a directory");
  EXPECT_FALSE(std::filesystem::exists(Path("folder.agl")));
}

TEST_F(GraphListDocumentTest, SavedReadAndSavedAgainIsByteIdentical) {
  Write("a.dat", kThreePoints);
  Write("sub/b.dat", kThreePoints);
  Write("l.agl",
        "#ANGLELIST\n#Xmin -90\n#Xmax 90\n#nXType 1\n#sDrawTextFont Arial;-13;0;0;0;700;\n"
        "a.dat A 1 1 1 1 1\nsub/b.dat B 0 2 0 1 1\n");
  auto first = Open(Path("l.agl"));
  ASSERT_EQ(first->SaveParameters(), 0);
  const std::string once = Read(Path("l.agl"));
  auto second = Open(Path("l.agl"));
  ASSERT_EQ(second->SaveParameters(), 0);
  EXPECT_EQ(Read(Path("l.agl")), once);
  EXPECT_NE(once.find("\r\n#Xmin -90\r\n"), std::string::npos);
  EXPECT_NE(once.find("\r\nsub/b.dat B 0 2 0 1 1\r\n"), std::string::npos);
}

TEST_F(GraphListDocumentTest, ListWrittenOnWindowsKeepsItsNamesAndRoundTrips) {
  Write("sub/b.dat", kThreePoints);
  Write("c.dat", kThreePoints);
  Write("l.agl",
        "#ANGLELIST\r\n!Graphics parameters\r\n#Xmax 45\r\n!Graphics data\r\n"
        "!file name : C:\\lists\\l.agl\r\nsub\\b.dat B 1 1 1 1 1\r\n"
        "{[sub\\b.dat]-[c.dat]} D 1 1 1 1 1\r\n");
  auto first = Open(Path("l.agl"));
  ASSERT_EQ(first->GraphCount(), 2);
  EXPECT_EQ(first->Graph(0).PointCount(), 3);
  EXPECT_EQ(first->Graph(0).DataPath, Path("sub/b.dat"));
  EXPECT_EQ(first->Graph(1).PointCount(), 3);
  ASSERT_EQ(first->SaveParameters(), 0);
  const std::string once = Read(Path("l.agl"));
  EXPECT_NE(once.find("\r\nsub\\b.dat B 1 1 1 1 1\r\n"), std::string::npos);
  EXPECT_NE(once.find("\r\n{[sub\\b.dat]-[c.dat]} D 1 1 1 1 1\r\n"), std::string::npos);
  auto second = Open(Path("l.agl"));
  ASSERT_EQ(second->SaveParameters(), 0);
  EXPECT_EQ(Read(Path("l.agl")), once);
}

TEST_F(GraphListDocumentTest, KeysInTheFileOverrideTheProfileMirror) {
  profile_.WriteString("#KORGROTS", "#KORGROTS", "#Xmin 5\x01#Ymax 3\x01#Ymin 2");
  Write("a.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\n#Xmin 7\na.dat\n");
  auto doc = Open(Path("l.agl"));
  EXPECT_EQ(doc->Parameters().Xmin, 7.0);
  EXPECT_EQ(doc->Parameters().Ymax, 3.0);
  EXPECT_EQ(doc->Parameters().Ymin, 1.0);  // after the last 0x01: ignored
  ASSERT_EQ(doc->SaveParameters(), 0);
  std::string expected;
  for (const std::string& line : FormatParameterBlock(doc->Parameters())) {
    expected += line + '\x01';
  }
  EXPECT_EQ(profile_.ReadString("#KORGROTS", "#KORGROTS"), expected);
  // A new list without keys now shows what was saved.
  Write("m.agl", "#ANGLELIST\na.dat\n");
  EXPECT_EQ(Open(Path("m.agl"))->Parameters().Xmin, 7.0);
}

TEST_F(GraphListDocumentTest, NumbersAreClampedAndSavedBack) {
  Write("a.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\na.dat Pattern_A 1 1 5 7 -3\na.dat 0 1 1 1\n");
  auto doc = Open(Path("l.agl"));
  ASSERT_EQ(doc->GraphCount(), 2);
  EXPECT_EQ(doc->Graph(1).GraphicsName, "a.dat");
  EXPECT_EQ(doc->Graph(1).Input1, 1);
  ASSERT_EQ(log_.numbers.size(), 2u);
  EXPECT_EQ(log_.numbers[0].Mod1, 1);
  EXPECT_EQ(log_.numbers[0].Mod2, 0);
  ASSERT_EQ(doc->SaveParameters(), 0);
  const std::string text = Read(Path("l.agl"));
  EXPECT_NE(text.find("\r\na.dat Pattern_A 1 1 1 1 0\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\na.dat a.dat 1 1 1 1 1\r\n"), std::string::npos);
}

TEST_F(GraphListDocumentTest, ErrorNamesNeverReplaceTheListsNamesOnSave) {
  Write("bad.dat", "FAIL Error when read Frequence from input data file bad.dat\n");
  Write("l.agl",
        "#ANGLELIST\nmissing.dat Legend 1 1 1 1 1\nbad.dat B 1 1 1 1 1\nC:\\d\\a.dat\n"
        "{[a.dat] Sum 1 1 1 1 1\n");
  auto doc = Open(Path("l.agl"));
  ASSERT_EQ(doc->GraphCount(), 4);
  EXPECT_EQ(doc->Graph(0).GraphicsName,
            "Error_when_read_missing.dat:_Error when open input data file " + Path("missing.dat"));
  EXPECT_EQ(doc->Graph(1).GraphicsName,
            "Error_when_read_bad.dat:_Error when read Frequence from input data file bad.dat");
  EXPECT_EQ(doc->Graph(2).GraphicsName, "Error_when_read_C:\\d\\a.dat");
  // "{[a.dat]" has no closing brace: a file name.
  EXPECT_EQ(doc->Graph(3).GraphicsName.rfind("Error_when_read_{[a.dat]:_", 0), 0u);
  EXPECT_EQ(doc->Graph(0).PointCount(), 0);
  ASSERT_EQ(doc->SaveParameters(), 0);
  // The names the list gave stay in it; a graph without one keeps its file
  // name. The legend goes on saying why the graph failed.
  const std::string text = Read(Path("l.agl"));
  EXPECT_NE(text.find("\r\nmissing.dat Legend 1 1 1 1 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nbad.dat B 1 1 1 1 1\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nC:\\d\\a.dat\r\n"), std::string::npos);  // as the list gives it
  EXPECT_EQ(text.find("Error_"), std::string::npos);
  EXPECT_EQ(doc->Graph(0).GraphicsName.rfind("Error_when_read_missing.dat", 0), 0u);

  // The file back: the typed names show again, even after further saves
  // while it was missing.
  ASSERT_EQ(doc->SaveParameters(), 0);
  Write("missing.dat", kThreePoints);
  auto again = Open(Path("l.agl"));
  EXPECT_EQ(again->Graph(0).GraphicsName, "Legend");
  EXPECT_EQ(again->Graph(0).PointCount(), 3);
}

// A list annotated by hand keeps its comments and the keys of other tools
// through a save, each after the line it followed; the program's own
// headings are written once, as before.
TEST_F(GraphListDocumentTest, SavingKeepsCommentsAndUnknownLinesWhereTheyWere) {
  Write("a.dat", kThreePoints);
  Write("b.dat", kThreePoints);
  Write("l.agl",
        "#ANGLELIST\r\n! my notes on this list\r\n#Xmin 3\r\n#MyOwnKey 42\r\n"
        "!Graphics data\r\n! first port\r\na.dat A 1 1 1 1 1\r\n\r\n"
        "   ! about b\r\nb.dat B 1 1 1 1 1\r\n! the end\r\n");
  auto doc = Open(Path("l.agl"));
  ASSERT_EQ(doc->GraphCount(), 2);
  doc->Parameters().Xmin = 7;
  ASSERT_EQ(doc->SaveParameters(), 0);
  std::vector<std::string> lines;
  platform::ForEachLine(Read(Path("l.agl")),
                        [&](std::string_view line) { lines.emplace_back(line); });
  const auto at = [&](const std::string& line) {
    const auto found = std::find(lines.begin(), lines.end(), line);
    EXPECT_NE(found, lines.end()) << line;
    return found - lines.begin();
  };
  EXPECT_EQ(at("! my notes on this list"), 1);
  EXPECT_EQ(at("#MyOwnKey 42"), at("#Xmin 7") + 1);
  EXPECT_EQ(at("! first port"), at("!Graphics data") + 1);
  EXPECT_EQ(at("a.dat A 1 1 1 1 1"), at("! first port") + 1 + 3);  // after the headings
  EXPECT_EQ(at("   ! about b"), at("a.dat A 1 1 1 1 1") + 1);
  EXPECT_EQ(at("b.dat B 1 1 1 1 1"), at("   ! about b") + 1);
  EXPECT_EQ(at("! the end"), static_cast<long>(lines.size()) - 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "!Graphics data"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), ""), 0);

  // A second save changes nothing.
  const std::string once = Read(Path("l.agl"));
  ASSERT_EQ(Open(Path("l.agl"))->SaveParameters(), 0);
  EXPECT_EQ(Read(Path("l.agl")), once);
}

// A note at the end of one of the document's own key lines stays with the
// key, whether the save changes the key's value or not; a key another tool
// wrote keeps its note as any line the document does not write.
TEST_F(GraphListDocumentTest, KeyLinesKeepTheirNotes) {
  Write("a.dat", kThreePoints);
  struct Case {
    const char* keyLine;  // as the list gives it
    const char* saved;    // as the save leaves it, Xmin set to 7
  };
  const Case cases[] = {
      {"#nYType 2 ! Y as modulus, agreed with the team",
       "#nYType 2 ! Y as modulus, agreed with the team"},
      {"#Xmin 3   !  from the drawing  ", "#Xmin 7 !  from the drawing"},
      {"#Xmin 3\t! tab before", "#Xmin 7 ! tab before"},
      {"#nXType 0 !", "#nXType 0 !"},
      {"#EditorFileName ed ! my editor", "#EditorFileName ed ! my editor"},
      {"#MyOwnKey 42 ! another tool's", "#MyOwnKey 42 ! another tool's"},
      {"#Xmin 3 not!a note", "#Xmin 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyLine);
    Write("l.agl", std::string("#ANGLELIST\r\n") + c.keyLine + "\r\na.dat A 1 1 1 1 1\r\n");
    auto doc = Open(Path("l.agl"));
    ASSERT_EQ(doc->GraphCount(), 1);
    doc->Parameters().Xmin = 7;
    ASSERT_EQ(doc->SaveParameters(), 0);
    const std::string saved = Read(Path("l.agl"));
    EXPECT_NE(saved.find(std::string("\r\n") + c.saved + "\r\n"), std::string::npos) << saved;
    // Read again, the key's value is the one written.
    auto again = Open(Path("l.agl"));
    EXPECT_EQ(again->Parameters().Xmin, 7);
    ASSERT_EQ(again->SaveParameters(), 0);
    EXPECT_EQ(Read(Path("l.agl")), saved);
  }
}

TEST_F(GraphListDocumentTest, FailedWritesLeaveTheOldListIntact) {
  Write("a.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\n#Xmin 3\na.dat\n");
  auto doc = Open(Path("l.agl"));
  doc->Parameters().Xmin = 99;
  const std::string before = Read(Path("l.agl"));
  platform::AtomicFileWriter::FailNextCommitForTest();
  EXPECT_EQ(doc->SaveParameters(), 1);
  EXPECT_EQ(doc->SaveErrorText(),
            "when write in data file " + Path("l.agl") + ": Input/output error");
  EXPECT_EQ(Read(Path("l.agl")), before);
  EXPECT_FALSE(profile_.ReadString("#KORGROTS", "#KORGROTS"));

  platform::AtomicFileWriter::FailNextCommitForTest();
  EXPECT_EQ(doc->AddDataFile(Path("a.dat")), 1);
  EXPECT_EQ(doc->ErrorText(),
            "when write line number a.dat in data file " + Path("l.agl") + ": Input/output error");
  EXPECT_EQ(Read(Path("l.agl")), before);
  // Nothing but the list and its data file remain.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2);

  // A folder that cannot take the temporary file.
  EXPECT_EQ(doc->SaveAs(Path("no/such/folder/l.agl")), 1);
  EXPECT_EQ(doc->SaveErrorText(), "when open file for write " + Path("no/such/folder/l.agl") +
                                      ": No such file or directory");
}

TEST_F(GraphListDocumentTest, AddDataFileAppendsARelativeLine) {
  Write("lists/l.agl", "#ANGLELIST\nlast line without end");
  auto doc = std::make_unique<GraphListDocument>(Flavour(), profile_);
  doc->SetPathName(Path("lists/l.agl"));
  ASSERT_EQ(doc->AddDataFile(Path("x/f.dat")), 0);
  EXPECT_EQ(Read(Path("lists/l.agl")),
            "#ANGLELIST\nlast line without end\r\n!New S_Matrix file was add.\r\n"
            "../x/f.dat f.dat 1 1 1 1 1\r\n");
  doc->SetPathName(Path("none.agl"));
  EXPECT_EQ(doc->AddDataFile(Path("x/f.dat")), 1);
  // The holder keeps 299 characters: a deep scratch folder cuts the text.
  EXPECT_EQ(doc->ErrorText(), ("when open file for add " + Path("x/f.dat") + " to " +
                               Path("none.agl") + ": No such file or directory")
                                  .substr(0, 299));
}

TEST_F(GraphListDocumentTest, SaveAsRebasesRelativeNames) {
  Write("f.dat", kThreePoints);
  Write("g.dat", kThreePoints);
  Write("l.agl",
        "#ANGLELIST\nf.dat F 1 1 1 1 1\n{[f.dat]} E 1 1 1 1 1\n"
        "{[f.dat]*2-[sub/g.dat]+[g.dat]} S 1 1 1 1 1\n{[f.dat]]} Bad 1 1 1 1 1\n");
  auto doc = Open(Path("l.agl"));
  std::filesystem::create_directories(Path("b"));
  ASSERT_EQ(doc->SaveAs(Path("b/l.agl")), 0);
  EXPECT_EQ(doc->Graph(0).TFileName, "../f.dat");
  // Names in brackets follow the same rule; a text whose brackets do not
  // pair stays.
  EXPECT_EQ(doc->Graph(1).TFileName, "{[../f.dat]}");
  EXPECT_EQ(doc->Graph(2).TFileName, "{[../f.dat]*2-[../sub/g.dat]+[../g.dat]}");
  EXPECT_EQ(doc->Graph(3).TFileName, "{[f.dat]]}");
  EXPECT_NE(Read(Path("b/l.agl")).find("\r\n../f.dat F 1 1 1 1 1\r\n"), std::string::npos);
  auto reopened = Open(Path("b/l.agl"));
  EXPECT_EQ(reopened->Graph(0).PointCount(), 3);
  // The expression reads its file from the old folder again.
  EXPECT_EQ(reopened->Graph(1).GraphicsName, "E");
  EXPECT_EQ(reopened->Graph(1).PointCount(), 3);
}

TEST_F(GraphListDocumentTest, UntitledDocumentWritesAnEmptyList) {
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  GraphListDocument doc(Flavour(), profile_);
  doc.SetTitle("Untitled.agl");
  doc.ReloadAll();
  std::filesystem::current_path(cwd);
  EXPECT_EQ(doc.GetPathName(), std::filesystem::path(dir_) / "Untitled.agl");
  EXPECT_EQ(doc.ErrorText(), "number of graphic = 0");
  EXPECT_EQ(Read(Path("Untitled.agl")), "#ANGLELIST\r\n!Graphics parameters\r\n");
}

// An untitled document never writes over what its name holds: a list an
// earlier session left, a link, a FIFO, a folder. It takes the next name
// that holds nothing, and two documents never take the same one.
TEST_F(GraphListDocumentTest, UntitledDocumentTakesTheNextNameThatHoldsNothing) {
  const std::string kEmptyList = "#ANGLELIST\r\n!Graphics parameters\r\n";
  // Each plants its thing at path; dir is the folder it is in.
  struct Case {
    const char* name;
    void (*plant)(const std::string& dir, const std::string& path);
  } cases[] = {
      {"earlier_list",
       [](const std::string&, const std::string& path) {
         std::ofstream(path, std::ios::binary) << "#ANGLELIST\r\nthe user's list\r\n";
       }},
      {"link",
       [](const std::string& dir, const std::string& path) {
         std::filesystem::create_symlink(dir + "/victim.txt", path);
       }},
      {"dangling_link",
       [](const std::string& dir, const std::string& path) {
         std::filesystem::create_symlink(dir + "/missing.txt", path);
       }},
      {"fifo", [](const std::string&,
                  const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"folder", [](const std::string&,
                    const std::string& path) { std::filesystem::create_directory(path); }},
  };
  const auto cwd = std::filesystem::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Write("victim.txt", "precious");
    c.plant(dir_, Path("KORGRO1"));
    struct stat before {};
    ASSERT_EQ(lstat(Path("KORGRO1").c_str(), &before), 0);
    const std::string heldText = S_ISREG(before.st_mode) ? Read(Path("KORGRO1")) : std::string();
    // The second name holds a file as well: the third is taken.
    Write("KORGRO2", "second");
    std::filesystem::current_path(dir_);
    GraphListDocument first(Flavour(), profile_);
    first.SetTitle("KORGRO1");
    first.ReloadAll();
    GraphListDocument second(Flavour(), profile_);
    second.SetTitle("KORGRO1");
    second.ReloadAll();
    std::filesystem::current_path(cwd);
    EXPECT_EQ(first.GetPathName(), Path("KORGRO3"));
    EXPECT_EQ(second.GetPathName(), Path("KORGRO4"));
    EXPECT_EQ(first.ErrorText(), "number of graphic = 0");
    EXPECT_EQ(Read(Path("KORGRO3")), kEmptyList);
    EXPECT_EQ(Read(Path("KORGRO4")), kEmptyList);
    struct stat after {};
    ASSERT_EQ(lstat(Path("KORGRO1").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ((after.st_mode & S_IFMT), (before.st_mode & S_IFMT));
    if (S_ISREG(before.st_mode)) {
      EXPECT_EQ(Read(Path("KORGRO1")), heldText);
    }
    EXPECT_EQ(Read(Path("KORGRO2")), "second");
    EXPECT_EQ(Read(Path("victim.txt")), "precious");
    EXPECT_FALSE(std::filesystem::exists(Path("missing.txt")));
    // A save of the new document writes its own file only.
    EXPECT_EQ(first.SaveParameters(), GraphListDocument::kSaved);
    EXPECT_EQ(Read(Path("KORGRO2")), "second");
  }
}

// A name without a number at its end gets one from 2 on; a number counts up.
TEST(UntitledListName, CandidatesCountUpFromTheTitlesNumber) {
  struct Case {
    const char* first;
    int index;
    const char* expected;
  } cases[] = {
      {"/d/KORGRO1", 0, "/d/KORGRO1"},
      {"/d/KORGRO1", 1, "/d/KORGRO2"},
      {"/d/KORVXOS1", 9, "/d/KORVXOS10"},
      {"/d/KORGRO9", 1, "/d/KORGRO10"},
      {"/d/Untitled.agl", 1, "/d/Untitled.agl2"},
      {"/d7/list", 2, "/d7/list3"},
      {"/d/KORGRO07", 1, "/d/KORGRO8"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UntitledListCandidate(c.first, c.index), c.expected) << c.first << " " << c.index;
}
}  // namespace

namespace {
// Another program's lists: its own first line and two keys in front.
TEST_F(GraphListDocumentTest, FlavourWithExtraKeysWritesThemFirst) {
  GraphListFlavour flavour = Flavour();
  flavour.signature = "#KEYEDLIST";
  flavour.extraKeys = {{"#XUnitFactor", false}, {"#XUnitName", true}};
  flavour.refuseDoubleBraces = true;
  Write("a.dat", kThreePoints);
  Write("l.kyd", "#KEYEDLIST\n#XUnitName MHz\n{{[a.dat]}} X 1 1 1 1 1\n");
  GraphListDocument doc(flavour, profile_);
  doc.SetPathName(Path("l.kyd"));
  doc.ReadParameters();
  doc.ReloadAll();
  ASSERT_EQ(doc.GraphCount(), 1);
  EXPECT_EQ(doc.Graph(0).GraphicsName,
            "Error_expression_double_braces_write_one_pair_{...}_{{[a.dat]}}");
  ASSERT_EQ(doc.SaveParameters(), 0);
  const std::string text = Read(Path("l.kyd"));
  EXPECT_EQ(text.rfind("#KEYEDLIST\r\n!Graphics parameters\r\n#XUnitFactor 0\r\n"
                       "#XUnitName MHz\r\n#PointDrawFlag 0; 1;\r\n",
                       0),
            0u);
}

// A reader that clamps the numbers itself: only a successful read uses
// them, no clamp of the document runs, and the list keeps its own numbers.
TEST_F(GraphListDocumentTest, NumbersSettledByTheReaderAreStoredOnSuccessOnly) {
  GraphListFlavour flavour = Flavour();
  flavour.clampNumbers = nullptr;
  flavour.makeLoader = [this] { return std::make_unique<TableLoader>(&log_, true); };
  Write("a.dat", kThreePoints);
  Write("l.kyd", "#ANGLELIST\na.dat A 1 0 0 0 0\nmissing.dat M 1 0 0 0 0\n");
  GraphListDocument doc(flavour, profile_);
  doc.SetPathName(Path("l.kyd"));
  doc.ReloadAll();
  ASSERT_EQ(doc.GraphCount(), 2);
  EXPECT_EQ(log_.numbers[0].Input1, 0);  // the reader got them unclamped
  EXPECT_EQ(doc.Graph(0).Numbers().Mod1, 1);
  EXPECT_EQ(doc.Graph(0).ListedNumbers.Mod1, 0);
  ASSERT_EQ(doc.SaveParameters(), 0);
  const std::string text = Read(Path("l.kyd"));
  EXPECT_NE(text.find("\r\na.dat A 1 0 0 0 0\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nmissing.dat M 1 0 0 0 0\r\n"), std::string::npos);
}
// A FIFO named as the document opens without waiting for a writer and is
// refused by name; its write time is taken without waiting too.
TEST_F(GraphListDocumentTest, AFifoIsRefusedAsNotARegularFile) {
  for (const char* name : {"fifo.agl", "fifo.dat"}) {
    ASSERT_EQ(mkfifo(Path(name).c_str(), 0600), 0);
    auto doc = Open(Path(name));
    EXPECT_EQ(doc->ErrorText(), "file " + Path(name) + ": not a regular file");
    EXPECT_EQ(doc->GraphCount(), 0);
    EXPECT_NE(platform::GetFileWriteTime(Path(name)), 0);
  }
}

}  // namespace
