/*
 * Tests the splitting of #PARM lines into fields: NextSectionField ends a field at a ';' outside
 * all brackets, refuses overlong fields and leaves its outputs alone on failure, while
 * RemoveFieldBlanks and CutLineEnd clean the text.
 */
#include "foundation/sections/section_fields.h"

#include <gtest/gtest.h>

#include <string>

using namespace kor;

// pos moves just past the ';' that ends the field. "([)]" is accepted because each bracket kind
// has its own counter, and each is back at zero at the ';'.
TEST(SectionFields, SeparatorInsideAnyBracketDoesNotEndTheField) {
  struct {
    const char* text;
    const char* field;
    size_t next;
  } cases[] = {
      {"a;b;", "a", 2},
      {"(a;b);c;", "(a;b)", 6},
      {"[f.sig;x];c;", "[f.sig;x]", 10},
      {"{x=1;return(x)};", "{x=1;return(x)}", 16},
      {"([)];b;", "([)]", 5},  // three separate counters, all back at zero
      {";", "", 1},
  };
  for (const auto& c : cases) {
    size_t pos = 0;
    std::string field;
    ASSERT_TRUE(NextSectionField(c.text, pos, field)) << c.text;
    EXPECT_EQ(field, c.field) << c.text;
    EXPECT_EQ(pos, c.next) << c.text;
  }
}

// With no separator at bracket depth zero, the call returns false and changes neither pos nor
// field.
TEST(SectionFields, MissingSeparatorLeavesPositionAlone) {
  for (const char* text : {"", "abc", "(a;b", "a);", "[;", "{;"}) {
    size_t pos = 0;
    std::string field = "kept";
    EXPECT_FALSE(NextSectionField(text, pos, field)) << text;
    EXPECT_EQ(pos, 0u);
    EXPECT_EQ(field, "kept");
  }
}

// A field of kMaxSectionField characters is refused; one character fewer is taken. pos is still 0
// after the failure, so the second call starts at the beginning.
TEST(SectionFields, FieldLongerThanTheLimitIsNotTaken) {
  std::string text(kMaxSectionField, '1');
  text += ";";
  size_t pos = 0;
  std::string field;
  EXPECT_FALSE(NextSectionField(text, pos, field));
  text.erase(0, 1);
  EXPECT_TRUE(NextSectionField(text, pos, field));
  EXPECT_EQ(field.size(), kMaxSectionField - 1);
}

// Spaces, tabs and newlines are dropped but '\r' is kept; CutLineEnd drops everything from the
// line end on.
TEST(SectionFields, BlankRemovalKeepsCarriageReturns) {
  EXPECT_EQ(RemoveFieldBlanks(" a \t b\n c\r"), "abc\r");
  EXPECT_EQ(CutLineEnd("abc\r\ndef"), "abc");
  EXPECT_EQ(CutLineEnd("abc"), "abc");
}
