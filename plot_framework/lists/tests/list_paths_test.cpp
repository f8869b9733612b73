/*
 * Tests the list path helpers against fixed cases. ResolveDataName turns a name written in a list,
 * with '\' or '/' separators, into a path beside the list and marks drive-letter names as not
 * usable. MakeRelativePath writes a data path relative to the list's folder. RebaseDataName moves
 * a relative name so that it still names the same file when the list moves to another folder.
 */
#include "plot_framework/lists/list_paths.h"

#include <gtest/gtest.h>

#include <string>

using namespace kor;

namespace {
struct ResolveCase {
  std::string name;
  std::string path;
  bool usable;
};

TEST(ResolveDataNameTest, RelativeAbsoluteAndForeignNames) {
  const std::string list = "/d/lists/l.agl";
  const ResolveCase cases[] = {
      {"a.dat", "/d/lists/a.dat", true},
      {"sub\\a.dat", "/d/lists/sub/a.dat", true},
      {"..\\x\\a.dat", "/d/lists/../x/a.dat", true},
      {"/abs/a.dat", "/abs/a.dat", true},
      {"\\\\server\\a.dat", "//server/a.dat", true},
      {"C:\\d\\a.dat", "C:/d/a.dat", false},
      {"c:a.dat", "c:a.dat", false},
  };
  for (const ResolveCase& c : cases) {
    const ResolvedDataName r = ResolveDataName(list, c.name);
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.usable, c.usable) << c.name;
    EXPECT_FALSE(r.tooLong);
  }
  // For this list the too-long limit lies exactly between a name of 9974 characters and one of
  // 9975.
  EXPECT_TRUE(ResolveDataName(list, std::string(9975, 'n')).tooLong);
  EXPECT_FALSE(ResolveDataName(list, std::string(9974, 'n')).tooLong);
}

struct RelativeCase {
  std::string list;
  std::string data;
  std::string relative;
};

// Whole components are compared, so "/a/bc" does not share "b" with "/a/b"; "/A" differs from "/a"
// by case, so the path climbs to the root. Drive-letter and relative data paths come back
// unchanged.
TEST(MakeRelativePathTest, ComponentsComparedCaseSensitively) {
  const RelativeCase cases[] = {
      {"/a/b/list.agl", "/a/x/f.dat", "../x/f.dat"},
      {"/a/b/list.agl", "/a/b/f.dat", "f.dat"},
      {"/a/b/list.agl", "/a/b/c/f.dat", "c/f.dat"},
      {"/a/b/list.agl", "/f.dat", "../../f.dat"},
      {"/a/b/list.agl", "/A/b/f.dat", "../../A/b/f.dat"},
      {"/a/b/list.agl", "C:\\f.dat", "C:\\f.dat"},
      {"/a/b/list.agl", "rel/f.dat", "rel/f.dat"},
      {"/a/bc/list.agl", "/a/b/f.dat", "../b/f.dat"},
  };
  for (const RelativeCase& c : cases) {
    EXPECT_EQ(MakeRelativePath(c.list, c.data), c.relative) << c.list << " " << c.data;
  }
}

TEST(RebaseDataNameTest, NamesFollowTheListToItsNewFolder) {
  // Each name is read against the old list and written relative to "/a/b/list.agl": "f.dat" beside
  // "/a/list.agl" is "/a/f.dat", which is "../f.dat" from "/a/b". Braced names, empty names and
  // names under a list without a folder stay as they are.
  const RelativeCase cases[] = {
      // name, previous list -> new list
      {"f.dat", "/a/list.agl", "../f.dat"},
      {"..\\x\\f.dat", "/a/list.agl", "../../x/f.dat"},
      {"/a/b/g.dat", "/elsewhere/list.agl", "g.dat"},
      {"{[f.dat]}", "/a/list.agl", "{[f.dat]}"},
      {"", "/a/list.agl", ""},
      {"f.dat", "list.agl", "f.dat"},
  };
  for (const RelativeCase& c : cases) {
    EXPECT_EQ(RebaseDataName(c.list, c.data, "/a/b/list.agl"), c.relative) << c.list;
  }
  const std::string longName(9990, 'n');
  // A 9990-character name is returned unchanged.
  EXPECT_EQ(RebaseDataName(longName, "/aaaaaaaaaaaa/list.agl", "/b/list.agl"), longName);
}
}  // namespace
