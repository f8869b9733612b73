// Qt's own settings file (the file dialogs' state) with a FIFO, a folder or
// a link to a device at its name: a file dialog opens and closes without
// waiting, and the planted node stays as it is.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFileDialog>
#include <QStandardPaths>
#include <filesystem>
#include <string>

#include "platform/ui/application.h"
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

}  // namespace
