#include "platform/system_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

namespace {

struct Case {
  int errorNumber;
  const char* reason;
};
// The C library's English texts, as a user reads them in any locale.
constexpr Case kCases[] = {
    {ENOENT, "No such file or directory"}, {EACCES, "Permission denied"},
    {ENOTDIR, "Not a directory"},          {EISDIR, "Is a directory"},
    {ENAMETOOLONG, "File name too long"},  {ELOOP, "Too many levels of symbolic links"},
    {ENOSPC, "No space left on device"},   {EROFS, "Read-only file system"},
};

TEST(SystemReason, NamesTheReasonInEnglish) {
  for (const Case& c : kCases) {
    EXPECT_EQ(platform::SystemReason(c.errorNumber), c.reason);
    EXPECT_EQ(platform::WithSystemReason("when open file for write /d/l.soc", c.errorNumber),
              std::string("when open file for write /d/l.soc: ") + c.reason);
  }
  EXPECT_EQ(platform::OpenFailureReason(true, EINVAL), "not a regular file");
  EXPECT_EQ(platform::OpenFailureReason(true, EISDIR), "Is a directory");
  EXPECT_EQ(platform::OpenFailureReason(false, ENOTDIR), "Not a directory");
  EXPECT_EQ(platform::FailedWriteErrno(0), EIO);
  EXPECT_EQ(platform::FailedWriteErrno(ENOSPC), ENOSPC);
}

// A user whose locale has the C library's translations still gets the
// English texts (the messages around them are English too).
TEST(SystemReason, StaysEnglishInAnotherLanguage) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not installed";
  const std::string translated = std::strerror(ENOENT);
  for (const Case& c : kCases) EXPECT_EQ(platform::SystemReason(c.errorNumber), c.reason);
  std::setlocale(LC_ALL, saved.c_str());
  if (translated == "No such file or directory")
    GTEST_SKIP() << "the C library's German texts are not installed: only English was seen";
}

}  // namespace
