#include "platform/ui/application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <clocale>

#include "platform/console.h"
#include "platform/ui/qt_own_settings_owner.h"
#include "platform/ui/shown_text_echo.h"
#include "platform/window_display.h"

namespace platform::ui {

std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv) {
  const std::string problem = WindowDisplayProblem();
  if (!problem.empty()) {
    const std::string line = ProgramName() + ": the window cannot be shown: " + problem + "\n";
    (void)!write(STDERR_FILENO, line.data(), line.size());
    return nullptr;
  }
  auto application = std::make_unique<QApplication>(argc, argv);
  UseCNumericLocale();
  KeepQtOwnSettingsOffSpecialFiles();
  KeepQtOwnSettingsOwner();
  EchoShownMessages(*application);
  return application;
}

std::string QtOwnSettingsPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
         "/QtProject.conf";
}

void KeepQtOwnSettingsOffSpecialFiles() {
  const std::string path = QtOwnSettingsPath();
  struct stat info {};
  // Missing (or a link to a file not made yet) and regular files are Qt's.
  if (stat(path.c_str(), &info) != 0 ? errno == ENOENT : S_ISREG(info.st_mode)) return;
  static QTemporaryDir privateFolder;
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, privateFolder.path());
  if (S_ISCHR(info.st_mode)) return;
  const std::string line =
      ProgramName() + ": Settings are not kept: " + path + ": not a regular file\n";
  (void)!write(STDERR_FILENO, line.data(), line.size());
}

std::string CommandLineFile(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (!arguments[i].isEmpty() && !arguments[i].startsWith('-')) return arguments[i].toStdString();
  return {};
}

std::string CommandLineFile(int argc, char** argv) {
  // The bytes as given: a name the locale cannot decode still names its file.
  for (int i = 1; i < argc; ++i)
    if (argv[i] && argv[i][0] != '\0' && argv[i][0] != '-') return argv[i];
  return {};
}

void UseCNumericLocale() {
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace platform::ui
