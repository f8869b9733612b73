/*
 * Tests that RecentFileList keeps paths newest first, without repeats and within its capacity. It
 * also checks that the list is loaded from and saved to a settings store as numbered FileN values,
 * and that at start-up it picks the newest entry that opens as a regular file.
 */
#include "platform/recent_file_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/tests/test_file_writing.h"

namespace {

using Entries = std::vector<std::string>;

TEST(RecentFileList, NewestFirstWithoutRepeatsUpToTheCapacity) {
  platform::RecentFileList list(3);
  for (const char* path : {"/a", "/b", "/c"}) list.Add(path);
  EXPECT_EQ(list.entries(), (Entries{"/c", "/b", "/a"}));
  list.Add("/a");  // moves to the front
  EXPECT_EQ(list.entries(), (Entries{"/a", "/c", "/b"}));
  list.Add("/d");  // the oldest drops out
  EXPECT_EQ(list.entries(), (Entries{"/d", "/a", "/c"}));
  // An empty path is never added, so removing /a leaves just /d then /c.
  list.Add("");
  list.Remove("/a");
  EXPECT_EQ(list.entries(), (Entries{"/d", "/c"}));
}

TEST(RecentFileList, KeptAsFileNValues) {
  platform::MemorySettingsStore store;
  store.WriteString(platform::kRecentFileSection, "File1", "/x");
  store.WriteString(platform::kRecentFileSection, "File2", "");
  store.WriteString(platform::kRecentFileSection, "File3", "/y");
  store.WriteString(platform::kRecentFileSection, "File4", "/x");
  // Loading skips the empty File2 and File4's repeat of /x, and does not read File8, past a
  // capacity of seven.
  store.WriteString(platform::kRecentFileSection, "File8", "/beyond seven");
  platform::RecentFileList list(7);
  list.Load(store);
  EXPECT_EQ(list.entries(), (Entries{"/x", "/y"}));

  list.Add("/z");
  list.Save(store);
  EXPECT_EQ(store.ReadString(platform::kRecentFileSection, "File1").value(), "/z");
  EXPECT_EQ(store.ReadString(platform::kRecentFileSection, "File2").value(), "/x");
  EXPECT_EQ(store.ReadString(platform::kRecentFileSection, "File3").value(), "/y");
  // Saving three entries takes out the File4 stored before, so no stale entry outlives the list.
  EXPECT_FALSE(store.ReadString(platform::kRecentFileSection, "File4").has_value());
}

TEST(RecentFileList, StartUpTakesTheFirstEntryThatOpens) {
  const std::string dir = std::string(KOR_TEST_TMP_DIR) + "/recent";
  mkdir(dir.c_str(), 0755);
  const std::string a = dir + "/a.tpl", b = dir + "/b.tpl", deleted = dir + "/deleted.tpl";
  const std::string folder = dir + "/folder.tpl";
  mkdir(folder.c_str(), 0755);
  const std::string fifo = dir + "/fifo.tpl";
  // The fifo is unlinked first because mkfifo fails with EEXIST if a run before left one.
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_TRUE(kor_test::WriteTestFile(a, "A"));
  ASSERT_TRUE(kor_test::WriteTestFile(b, "B"));
  unlink(deleted.c_str());

  struct Case {
    Entries newestFirst;
    const char* expected;  // null: none opens
  };
  // Only an existing regular file is taken. For example, {folder, deleted, b} passes over a
  // directory and a missing path and chooses b, while a fifo and /dev/null are passed over.
  const Case cases[] = {
      {{deleted, a, b}, "a"},        {{b, a}, "b"}, {{folder, deleted, b}, "b"},
      {{deleted, folder}, nullptr},  {{}, nullptr}, {{fifo, b}, "b"},
      {{"/dev/null", fifo, a}, "a"},
  };
  for (const Case& c : cases) {
    platform::RecentFileList list(9);
    // The entries are added oldest first, so the last one added leads the list, as in newestFirst.
    for (auto it = c.newestFirst.rbegin(); it != c.newestFirst.rend(); ++it) list.Add(*it);
    const auto chosen = list.FirstOpenable();
    if (!c.expected) {
      EXPECT_FALSE(chosen.has_value());
    } else {
      ASSERT_TRUE(chosen.has_value());
      EXPECT_EQ(*chosen, dir + "/" + c.expected + ".tpl");
    }
  }
}

}  // namespace
