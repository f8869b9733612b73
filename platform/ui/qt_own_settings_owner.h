#pragma once
// Qt's own settings file ("QtProject.conf") keeps its owner: QSettings
// renames a new file of this process over it, so a program that root runs
// on a user's settings folder (or on a link into one) would leave the file
// root's, and its user could no longer change it in place. The owner and
// group found at start are given back whenever the file is replaced while
// the program runs, and once more when the keeper ends with the program.

#include <sys/stat.h>

#include <QFileSystemWatcher>
#include <QObject>
#include <string>

namespace platform::ui {

class QtOwnSettingsOwnerKeeper : public QObject {
 public:
  // Watches path (a link followed to its file); nothing to do when it is
  // no regular file or already this process's.
  QtOwnSettingsOwnerKeeper(const std::string& path, QObject* parent);
  ~QtOwnSettingsOwnerKeeper() override;
  QtOwnSettingsOwnerKeeper(const QtOwnSettingsOwnerKeeper&) = delete;
  QtOwnSettingsOwnerKeeper& operator=(const QtOwnSettingsOwnerKeeper&) = delete;

  // Gives the file at the name its first owner and group back when it has
  // others now (keeping the mode Qt gave it).
  void GiveOwnerBack() const;

 private:
  std::string file_;
  struct stat original_ {};
  bool keeps_ = false;
  QFileSystemWatcher watcher_;
};

// The keeper of the running program's Qt's own settings file, made anew
// as a child of the application (CreateApplication calls it).
void KeepQtOwnSettingsOwner();

}  // namespace platform::ui
