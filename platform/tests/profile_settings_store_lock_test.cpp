// Programs that store values in one profile at the same time: each store
// reads, changes and renames the file under its lock, so no value of one
// is lost to the other; a lock held past the wait refuses the value.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/profile_settings_store.h"
#include "platform/tests/recording_profile_store.h"
#include "platform/tests/test_file_writing.h"
#include "platform/text_lines.h"

namespace {

namespace fs = std::filesystem;

constexpr int kValuesPerWriter = 150;

std::string FreshFolder(const char* name) {
  const fs::path folder = fs::path(KOR_TEST_TMP_DIR) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder.string();
}

// A process that waits for the start (the write end of start closed), then
// stores kValuesPerWriter values of its own one by one through name.
pid_t StartWriter(const std::string& name, const std::string& who, const int start[2]) {
  const pid_t child = fork();
  if (child != 0) return child;
  close(start[1]);
  char ignored;
  (void)!read(start[0], &ignored, 1);
  platform::ProfileSettingsStore store(name);
  bool stored = true;
  for (int i = 0; i < kValuesPerWriter; ++i)
    stored = store.WriteString("Shared", who + std::to_string(i), std::to_string(i)) && stored;
  _exit(stored ? 0 : 1);
}

struct RaceCase {
  const char* label;
  bool throughLink;  // the second writer reaches the profile through a link
};

class ProfileRace : public testing::TestWithParam<RaceCase> {};

TEST_P(ProfileRace, TwoWritersAtOnceLoseNoValue) {
  const std::string folder = FreshFolder(GetParam().label);
  const std::string profile = folder + "/Program.ini";
  std::string second = profile;
  if (GetParam().throughLink) {
    second = folder + "/linked.ini";
    fs::create_symlink("Program.ini", second);
  }
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  const pid_t writers[] = {StartWriter(profile, "first", start),
                           StartWriter(second, "second", start)};
  close(start[0]);
  close(start[1]);
  for (const pid_t writer : writers) {
    ASSERT_GT(writer, 0);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  platform::ProfileSettingsStore stored(profile);
  int lost = 0;
  for (const char* who : {"first", "second"})
    for (int i = 0; i < kValuesPerWriter; ++i)
      if (stored.ReadString("Shared", who + std::to_string(i)) != std::to_string(i)) ++lost;
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(fs::is_symlink(second), GetParam().throughLink);
  // Nothing but the profile (and the link) is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
            GetParam().throughLink ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Writers, ProfileRace,
                         testing::Values(RaceCase{"profile_race_new_file", false},
                                         RaceCase{"profile_race_link", true}),
                         [](const auto& info) { return std::string(info.param.label); });

// A holder that never lets go (a stopped program): the value is refused
// after the wait and said once, the file stays as it is, and values are
// stored again once the lock is free.
TEST(ProfileSettingsStoreLock, AValueStoredWhileAnotherHoldsTheLockIsRefused) {
  const std::string profile = FreshFolder("profile_lock_held") + "/Program.ini";
  ASSERT_TRUE(kor_test::WriteTestFile(profile, "[S]\nA=1\n"));
  platform::test::RecordingProfileStore store(profile);
  const int holder = open(profile.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  EXPECT_FALSE(store.WriteString("S", "B", "2"));
  EXPECT_FALSE(store.WriteString("S", "C", "3"));
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(profile, text));
  EXPECT_EQ(text, "[S]\nA=1\n");
  EXPECT_EQ(store.messages, std::vector<std::string>{"A value is not stored: " + profile +
                                                     ": another program holds it"});
  close(holder);
  EXPECT_TRUE(store.WriteString("S", "D", "4"));
  ASSERT_TRUE(platform::ReadWholeFile(profile, text));
  EXPECT_EQ(text, "[S]\nA=1\nD=4\n");
}

// Names that keep nothing are never locked: no store waits, no lock file
// appears and the node stays as it is.
TEST(ProfileSettingsStoreLock, ANameThatKeepsNothingTakesNoLock) {
  const std::string folder = FreshFolder("profile_lock_special");
  const std::string fifo = folder + "/Fifo.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::string> names = {fifo};
  if (geteuid() == 0) {
    const std::string device = folder + "/null";
    ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    fs::create_symlink("null", folder + "/Device.ini");
    names.push_back(folder + "/Device.ini");
  }
  for (const std::string& name : names) {
    platform::ProfileSettingsStore store(name);
    EXPECT_FALSE(store.WriteString("S", "A", "1")) << name;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
            static_cast<long>(names.size() == 1 ? 1 : 3));
}

}  // namespace
