// Every refusal of a list file names the system's reason after the
// program's own text, at places that refuse also as root.

#include <filesystem>
#include <string>

#include "list_test_fixture.h"
#include "platform/tests/refusing_places.h"

namespace {

namespace fs = std::filesystem;

using RefusalReason = ListTest;

TEST_F(RefusalReason, EachRefusalOfAListNamesTheSystemsReason) {
  Write("a.dat", kThreePoints);
  Write("l.agl", "#ANGLELIST\na.dat A 1 1 1 1 1\n");
  auto doc = Open(Path("l.agl"));
  ASSERT_EQ(doc->GraphCount(), 1);
  for (const kor_test::RefusingPlace& place : kor_test::RefusingPlaces(dir_, "l.agl")) {
    SCOPED_TRACE(place.what);
    const std::string reason = std::string(": ") + place.reason;
    // Save As there: nothing written, the document stays on its list.
    EXPECT_EQ(doc->SaveAs(place.path), GraphListDocument::kSaveFailed);
    EXPECT_EQ(doc->SaveErrorText(), "when open file for write " + place.path + reason);
    EXPECT_EQ(doc->GetPathName(), Path("l.agl"));

    // A list opened there.
    auto opened = Open(place.path);
    // A document's error keeps 299 characters.
    EXPECT_EQ(opened->ErrorText(), ("file not found " + place.path + reason).substr(0, 299));

    // A data file added to a list there.
    GraphListDocument adding(Flavour(), profile_);
    adding.SetPathName(place.path);
    EXPECT_EQ(adding.AddDataFile(Path("a.dat")), 1);
    EXPECT_EQ(
        adding.ErrorText(),
        ("when open file for add " + Path("a.dat") + " to " + place.path + reason).substr(0, 299));

    // The list of an untitled document there.
    GraphListDocument untitled(Flavour(), profile_);
    untitled.SetTitle(place.path);
    untitled.ReloadAll();
    EXPECT_EQ(untitled.ErrorText(),
              ("when open file for write " + place.path + reason).substr(0, 299));
  }
}

// A folder is no list: opening one says so, and a data file whose spare
// list name holds a folder is shown with the list's refusal said.
TEST_F(RefusalReason, AFolderInPlaceOfAListIsNamed) {
  fs::create_directories(Path("folder.agl"));
  auto folder = Open(Path("folder.agl"));
  EXPECT_EQ(folder->ErrorText(), "file not found " + Path("folder.agl") + ": Is a directory");

  Write("pat.dat", kThreePoints);
  Write("pat.agl", "the user's own text\n");
  fs::create_directories(Path("pat.$gl"));
  auto data = Open(Path("pat.dat"));
  EXPECT_EQ(data->ErrorText(), "");
  EXPECT_EQ(data->Graph(0).PointCount(), 3);
  EXPECT_EQ(data->SaveErrorText(),
            "when open file for write " + Path("pat.$gl") + ": not a regular file");
  EXPECT_TRUE(fs::is_directory(Path("pat.$gl")));
}

}  // namespace
