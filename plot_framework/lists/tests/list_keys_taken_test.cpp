// Keys of a list another program rewrote: taken unless the document changed
// the same key since it last read or wrote the list.

#include "plot_framework/lists/list_keys_taken.h"

#include <gtest/gtest.h>

using namespace kor;

namespace {

// Two extra keys follow the standard ones. The block's extras must hold one entry per key, and
// entry 1 holds the #XUnitName text.
const std::vector<ExtraParameterKey> kExtras = {{"#XUnitFactor", false}, {"#XUnitName", true}};

// The block as the document last read it. When no case touches Ymax or the point colour, they keep
// the defaults the cases expect: 1.2 and 255.
ParameterBlock Block() {
  ParameterBlock block;
  block.extras.resize(kExtras.size());
  block.Xmin = 0;
  block.Xmax = 4;
  block.nYType = 0;
  return block;
}

TEST(TakeListKeysTest, TakesWhatChangedThereKeepsWhatChangedHere) {
  struct Case {
    const char* what;
    void (*here)(ParameterBlock&);       // the document's change since it read the list
    std::vector<std::string> fileLines;  // the list as another program left it
    bool taken;
    int nYType;
    double xmin, xmax, ymax;
    int pointColor;
    std::string unitName;
  };
  const auto none = [](ParameterBlock&) {};
  const auto zoomX = [](ParameterBlock& p) {
    p.Xmin = 1;
    p.Xmax = 3;
  };
  // In the second case, the file changed #nYType from 0 to 4 and #Xmax from 4 to 9, while the
  // document changed Xmin and Xmax. So nYType 4 is taken, but Xmax stays the document's 3.
  const Case cases[] = {
      {"a key typed in the editor",
       none,
       {"#KEYS", "#nYType 4", "#Xmin 0"},
       true,
       4,
       0,
       4,
       1.2,
       255,
       ""},
      {"a key typed there, a zoom here",
       zoomX,
       {"#nYType   4 ! typed", "#Xmax 9"},
       true,
       4,
       1,
       3,
       1.2,
       255,
       ""},
      {"the same key changed on both sides: the document's",
       zoomX,
       {"#Xmin 7"},
       false,
       0,
       1,
       3,
       1.2,
       255,
       ""},
      {"nothing changed there",
       zoomX,
       {"#Xmin 0", "#Xmax 4", "a.dat A 1 1 1 1 1"},
       false,
       0,
       1,
       3,
       1.2,
       255,
       ""},
      {"a key left out of the file keeps its value",
       none,
       {"a.dat A"},
       false,
       0,
       0,
       4,
       1.2,
       255,
       ""},
      {"a colour and a text key",
       none,
       {"#sDrawPointColor 65280;", "#XUnitName  my unit"},
       true,
       0,
       0,
       4,
       1.2,
       65280,
       " my unit"},
      {"a value that does not read leaves the key",
       none,
       {"#Ymax oops"},
       false,
       0,
       0,
       4,
       1.2,
       255,
       ""},
      {"a precise value is taken whole",
       none,
       {"#Ymax 1.234567891"},
       true,
       0,
       0,
       4,
       1.234567891,
       255,
       ""},
      {"a comment line is no key", none, {"! #nYType 4"}, false, 0, 0, 4, 1.2, 255, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // base is the key lines as formatted from the read block. The document's changed block and the
    // file's lines are both compared against it.
    const ParameterBlock read = Block();
    const std::vector<std::string> base = FormatParameterBlock(read, kExtras);
    ParameterBlock current = read;
    c.here(current);
    const TakenListKeys result = TakeListKeys(current, base, c.fileLines, kExtras);
    EXPECT_EQ(result.taken, c.taken);
    const ParameterBlock& p = result.parameters;
    EXPECT_EQ(p.nYType, c.nYType);
    EXPECT_EQ(p.Xmin, c.xmin);
    EXPECT_EQ(p.Xmax, c.xmax);
    EXPECT_EQ(p.Ymax, c.ymax);
    EXPECT_EQ(p.sDrawPointColor, static_cast<ColorRef>(c.pointColor));
    // The point colour key is also mirrored into style slot 3's marker colour.
    EXPECT_EQ(p.Slots[3].MarkerColor, static_cast<ColorRef>(c.pointColor));
    EXPECT_EQ(p.extras[1].text, c.unitName);
    // The next comparison starts from the file's keys: the document's own
    // change still counts as its own.
    ParameterBlock file = read;
    // Applying the file's lines to the read block gives the keys the file now holds. fileKeys must
    // equal these, so a later take still counts the zoom as the document's own change.
    for (const std::string& line : c.fileLines) ParseParameterLine(file, line, kExtras);
    EXPECT_EQ(result.fileKeys, FormatParameterBlock(file, kExtras));
  }
}

}  // namespace
