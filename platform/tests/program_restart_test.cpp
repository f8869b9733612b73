#include "platform/program_restart.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace platform {
namespace {

constexpr const char* kMark = "KOR_RESTART_MARK_TEST";

// The process's start time as ps shows it: the 22nd field of its stat line,
// read field by field after the name's closing parenthesis.
std::string StartTime() {
  std::ifstream file("/proc/self/stat");
  std::stringstream text;
  text << file.rdbuf();
  const std::string line = text.str();
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int number = 3; number <= 22; ++number) fields >> field;
  return field;
}

// Only a mark this very process left counts: its id and start time lead
// the value. Anything else in the environment (a user's export, a parent's
// own restart) is ignored, and taken out all the same.
TEST(ProgramRestart, OnlyTheProcesssOwnMarkIsTaken) {
  const std::string pid = std::to_string(getpid());
  const std::string own = pid + ":" + StartTime() + ":";
  struct Case {
    std::string value;
    std::optional<std::string> taken;
  };
  const Case cases[] = {
      {own + "cannot open display :5", "cannot open display :5"},
      {own, ""},
      {own + "a:b", "a:b"},
      {"cannot open display :5", std::nullopt},
      {"", std::nullopt},
      {pid + ":", std::nullopt},
      {pid + ":0:why", std::nullopt},
      {pid + ":" + StartTime() + "0:why", std::nullopt},
      {std::to_string(getpid() + 1) + ":" + StartTime() + ":why", std::nullopt},
      {":" + StartTime() + ":why", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    setenv(kMark, c.value.c_str(), 1);
    EXPECT_EQ(TakeRestartMark(kMark), c.taken);
    EXPECT_EQ(std::getenv(kMark), nullptr);
  }
  EXPECT_EQ(TakeRestartMark(kMark), std::nullopt);
}

}  // namespace
}  // namespace platform
