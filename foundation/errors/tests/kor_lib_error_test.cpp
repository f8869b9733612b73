/*
 * Checks that a new holder is clear with "Error:no", that texts are kept verbatim and a later set
 * replaces an earlier one, that CopyFrom copies a clear state as well as a set one, and that the
 * two suffix helpers append their fixed tails.
 */
#include "foundation/errors/kor_lib_error.h"

#include <gtest/gtest.h>

using namespace kor;

TEST(KorLibError, NewHolderIsClear) {
  CKorLibError e;
  EXPECT_EQ(e.IsError(), 0);
  EXPECT_EQ(e.GetText(), "Error:no");
}

TEST(KorLibError, SetErrorKeepsPercentSigns) {
  CKorLibError e;
  // Printf directives and braces must come back unchanged: the text is stored, never formatted.
  e.SetError("bad value 50%d %s {line}");
  EXPECT_EQ(e.IsError(), 1);
  EXPECT_EQ(e.GetText(), "bad value 50%d %s {line}");
}

TEST(KorLibError, LaterSetReplacesMessage) {
  CKorLibError e;
  e.SetError("first");
  e.SetErrorString("second");
  EXPECT_EQ(e.GetText(), "second");
}

TEST(KorLibError, CopyFromClearHolderClearsASetOne) {
  CKorLibError set, clear;
  set.SetError("boom");
  // Copying from a clear holder must reset both the flag and the text.
  set.CopyFrom(clear);
  EXPECT_EQ(set.IsError(), 0);
  EXPECT_EQ(set.GetText(), "Error:no");
  clear.SetError("x");
  set.CopyFrom(clear);
  EXPECT_EQ(set.IsError(), 1);
  EXPECT_EQ(set.GetText(), "x");
}

TEST(KorLibError, ClearRestoresDefaultText) {
  CKorLibError e;
  e.SetError("boom");
  e.Clear();
  EXPECT_EQ(e.IsError(), 0);
  EXPECT_EQ(e.GetText(), "Error:no");
}

TEST(KorLibError, BzSuffixes) {
  std::string a = "name", b = "name";
  AppendBzMinusSuffix(a);
  AppendBzPlusSuffix(b);
  EXPECT_EQ(a, "name_for_Bz_Mn");
  EXPECT_EQ(b, "name_for_Bz_Pl");
}
