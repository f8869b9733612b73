// Files kept for a forced end: the forced end removes those still kept,
// and only those.

#include "platform/forced_end_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(ForcedEndFiles, TheFilesStillKeptAreRemoved) {
  const fs::path folder = fs::path(KOR_TEST_TMP_DIR) / "forced_end_files";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const auto make = [&](const std::string& name) {
    const fs::path path = folder / name;
    std::ofstream(path) << "task";
    return path;
  };
  const fs::path kept = make("kept"), forgotten = make("forgotten"), other = make("other");
  const int keptSlot = platform::KeepForForcedEnd(kept.c_str());
  const int forgottenSlot = platform::KeepForForcedEnd(forgotten.c_str());
  ASSERT_GE(keptSlot, 0);
  ASSERT_GE(forgottenSlot, 0);
  EXPECT_NE(keptSlot, forgottenSlot);
  platform::ForgetForForcedEnd(forgottenSlot);
  platform::ForgetForForcedEnd(-1);
  EXPECT_EQ(platform::KeepForForcedEnd(""), -1);
  EXPECT_EQ(platform::KeepForForcedEnd(std::string(5000, 'p').c_str()), -1);
  // The slots are few and fixed: when they are full a path is not kept.
  std::vector<int> slots;
  for (int i = 0; i < 64; ++i) slots.push_back(platform::KeepForForcedEnd("/nonexistent/kor"));
  EXPECT_EQ(slots.back(), -1);
  for (int slot : slots) platform::ForgetForForcedEnd(slot);
  platform::RemoveFilesOfForcedEnd();
  EXPECT_FALSE(fs::exists(kept));
  EXPECT_TRUE(fs::exists(forgotten));
  EXPECT_TRUE(fs::exists(other));
}

}  // namespace
