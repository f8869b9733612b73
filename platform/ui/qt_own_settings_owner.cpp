#include "platform/ui/qt_own_settings_owner.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>

#include "platform/atomic_file.h"
#include "platform/file_owner.h"
#include "platform/ui/application.h"

namespace platform::ui {

QtOwnSettingsOwnerKeeper::QtOwnSettingsOwnerKeeper(const std::string& path, QObject* parent)
    : QObject(parent), file_(FollowLinks(path)) {
  if (stat(file_.c_str(), &original_) != 0 || !S_ISREG(original_.st_mode)) return;
  if (original_.st_uid == geteuid() && original_.st_gid == getegid()) return;
  keeps_ = true;
  // A rename over the file changes its folder.
  const size_t slash = file_.rfind('/');
  watcher_.addPath(
      QString::fromStdString(slash == std::string::npos ? "." : file_.substr(0, slash + 1)));
  QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this] { GiveOwnerBack(); });
}

QtOwnSettingsOwnerKeeper::~QtOwnSettingsOwnerKeeper() {
  GiveOwnerBack();
}

void QtOwnSettingsOwnerKeeper::GiveOwnerBack() const {
  if (!keeps_) return;
  const int fd = open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat now {};
  // Only the file Qt's rename left (this process's, one name): never a
  // file of someone else that was linked in at the name meanwhile.
  if (fstat(fd, &now) == 0 && S_ISREG(now.st_mode) && now.st_nlink == 1 &&
      now.st_uid == geteuid() &&
      (now.st_uid != original_.st_uid || now.st_gid != original_.st_gid)) {
    struct stat wanted = now;
    wanted.st_uid = original_.st_uid;
    wanted.st_gid = original_.st_gid;
    GiveOwnerAndMode(fd, wanted);
  }
  close(fd);
}

void KeepQtOwnSettingsOwner() {
  static QPointer<QtOwnSettingsOwnerKeeper> keeper;
  delete keeper;
  keeper = new QtOwnSettingsOwnerKeeper(QtOwnSettingsPath(), QCoreApplication::instance());
}

}  // namespace platform::ui
