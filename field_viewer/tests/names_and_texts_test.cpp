// The topology file's name and texts from files on the screen.

#include <gtest/gtest.h>

#include <string>

#include "field_viewer/display_text.h"
#include "field_viewer/topology_file_name.h"

using namespace kor;

namespace {

TEST(TopologyFileName, TheDotOfTheFileNameOnly) {
  struct Case {
    const char* field;
    const char* topology;  // null: no extension
  };
  const Case cases[] = {
      {"run.ex", "run.tt"},
      {"/data/a.b/run.ex", "/data/a.b/run.tt"},
      {"/data/run.x.AMP", "/data/run.x.tt"},
      {".ex", ".tt"},
      {"run", nullptr},
      {"/data/a.b/run", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    CKorLibError error;
    const std::string name = MakeTopologyFileName(c.field, error);
    if (c.topology) {
      EXPECT_FALSE(error.IsError());
      EXPECT_EQ(name, c.topology);
    } else {
      EXPECT_EQ(error.GetText(), "can't transform *.tf to *.tt file name");
      EXPECT_EQ(name, "");
    }
  }
}

TEST(DisplayText, Utf8WhenValidElseLatin1) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"mm", "mm"},
      {"\xC2\xB5m", "\xC2\xB5m"},                    // µm in UTF-8 stays
      {"\xB5m", "\xC2\xB5m"},                        // µm in Latin-1 becomes UTF-8
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},              // €
      {"\xE2\x82", "\xC3\xA2\xC2\x82"},              // cut short: Latin-1
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},              // overlong: Latin-1
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // a surrogate: Latin-1
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayTextUtf8(c.in), c.out);
}

}  // namespace
