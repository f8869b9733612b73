// Qt's own settings file (the file dialogs' state) with a FIFO, a folder or
// a link to a device at its name: a file dialog opens and closes without
// waiting, and the planted node stays as it is. A file of another user
// stays that user's.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QStandardPaths>
#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "platform/tests/test_file_writing.h"
#include "platform/text_lines.h"
#include "platform/ui/application.h"
#include "platform/ui/qt_own_settings_owner.h"
#include "ui_test_app.h"

namespace {

namespace fs = std::filesystem;

struct Node {
  mode_t type;
  ino_t inode;
};

Node NodeAt(const std::string& path) {
  struct stat info {};
  lstat(path.c_str(), &info);
  return {static_cast<mode_t>(info.st_mode & S_IFMT), info.st_ino};
}

// Opens and closes a file dialog (which reads and then saves Qt's own
// settings); a blocked open ends the test by its alarm instead of hanging.
void OpenAndCloseAFileDialog() {
  alarm(20);
  { QFileDialog dialog(nullptr, "Open", QString::fromStdString(TestScratch())); }
  alarm(0);
}

// The name of Qt's own settings file, its folder made.
std::string QtOwnSettingsFile() {
  const std::string folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
  fs::create_directories(folder);
  return folder + "/QtProject.conf";
}

TEST(QtOwnSettings, AFifoAtItsNameIsNeverOpenedNorReplaced) {
  EnsureTestApplication();
  const std::string conf = QtOwnSettingsFile();
  fs::remove_all(conf);
  ASSERT_EQ(mkfifo(conf.c_str(), 0600), 0);
  const Node before = NodeAt(conf);
  platform::ui::KeepQtOwnSettingsOffSpecialFiles();
  OpenAndCloseAFileDialog();
  EXPECT_EQ(NodeAt(conf).type, before.type);
  EXPECT_EQ(NodeAt(conf).inode, before.inode);
}

TEST(QtOwnSettings, ALinkToACharacterDeviceKeepsItsDevice) {
  if (geteuid() != 0) GTEST_SKIP() << "mknod needs root";
  EnsureTestApplication();
  const std::string conf = QtOwnSettingsFile();
  const std::string device = TestScratch() + "/qt_own_null";
  fs::remove_all(conf);
  fs::remove(device);
  ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  fs::create_symlink(device, conf);
  const Node before = NodeAt(device);
  platform::ui::KeepQtOwnSettingsOffSpecialFiles();
  OpenAndCloseAFileDialog();
  EXPECT_TRUE(fs::is_symlink(conf));
  EXPECT_EQ(NodeAt(device).type, static_cast<mode_t>(S_IFCHR));
  EXPECT_EQ(NodeAt(device).inode, before.inode);
}

// A regular file stays Qt's: the dialog's state is kept in it.
TEST(QtOwnSettings, ARegularFileIsQtsAsBefore) {
  EnsureTestApplication();
  const std::string conf = QtOwnSettingsFile();
  fs::remove_all(conf);
  platform::ui::KeepQtOwnSettingsOffSpecialFiles();
  OpenAndCloseAFileDialog();
  EXPECT_TRUE(fs::is_regular_file(conf));
}

// A settings folder that root's program uses but a user owns, the file
// itself there or reached through a link: Qt's rewrite of the file (a file
// dialog closed) leaves it the user's, with its mode.
struct OwnedCase {
  const char* label;
  bool throughLink;
};

class QtOwnSettingsOfAnotherUser : public testing::TestWithParam<OwnedCase> {};

TEST_P(QtOwnSettingsOfAnotherUser, StaysThatUsersWhenQtRewritesIt) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  EnsureTestApplication();
  const std::string conf = QtOwnSettingsFile();
  fs::remove_all(conf);
  std::string file = conf;
  if (GetParam().throughLink) {
    file = TestScratch() + "/dotfiles/QtProject.conf";
    fs::remove_all(fs::path(file).parent_path());
    fs::create_directories(fs::path(file).parent_path());
    fs::create_symlink(file, conf);
  }
  ASSERT_TRUE(kor_test::WriteTestFile(file, "[General]\nkept=1\n"));
  const uid_t nobody = 65534;
  ASSERT_EQ(chown(file.c_str(), nobody, nobody), 0);
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  platform::ui::KeepQtOwnSettingsOwner();
  OpenAndCloseAFileDialog();
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(file, text));
  ASSERT_NE(text.find("FileDialog"), std::string::npos) << "Qt wrote no state";
  EXPECT_NE(text.find("kept=1"), std::string::npos);
  struct stat info {};
  for (QDeadlineTimer wait(10000); !wait.hasExpired(); QCoreApplication::processEvents()) {
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    if (info.st_uid == nobody) break;
  }
  EXPECT_EQ(info.st_uid, nobody);
  EXPECT_EQ(info.st_gid, nobody);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(fs::is_symlink(conf), GetParam().throughLink);
  fs::remove_all(conf);
  platform::ui::KeepQtOwnSettingsOwner();
}

INSTANTIATE_TEST_SUITE_P(Names, QtOwnSettingsOfAnotherUser,
                         testing::Values(OwnedCase{"FileItself", false},
                                         OwnedCase{"ThroughALink", true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Only the file Qt's rename leaves is given back: a file of someone else
// that a hard link put at the name meanwhile keeps its owner.
TEST(QtOwnSettingsOwnerKeeper, AFileLinkedInAtTheNameKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  EnsureTestApplication();
  const std::string folder = TestScratch() + "/keeper_hard_link";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string conf = folder + "/QtProject.conf";
  const std::string other = folder + "/other";
  for (const std::string& file : {conf, other}) ASSERT_TRUE(kor_test::WriteTestFile(file, "x"));
  ASSERT_EQ(chown(conf.c_str(), 65534, 65534), 0);
  platform::ui::QtOwnSettingsOwnerKeeper keeper(conf, nullptr);
  fs::remove(conf);
  fs::create_hard_link(other, conf);
  keeper.GiveOwnerBack();
  struct stat info {};
  ASSERT_EQ(stat(other.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(info.st_gid, 0u);
}

}  // namespace
