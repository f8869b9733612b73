#include "platform/ui/application.h"

#include <sys/stat.h>

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <optional>

#include "platform/broken_pipe_signal.h"
#include "platform/console.h"
#include "platform/ui/qt_own_settings_owner.h"
#include "platform/ui/shown_text_echo.h"
#include "platform/ui/toolkit_messages.h"
#include "platform/ui/toolkit_start_messages.h"
#include "platform/viewer_arguments.h"
#include "platform/window_display.h"
#include "platform/x_display_check.h"

namespace platform::ui {

namespace {

// argv as words, the program's name first.
std::vector<std::string> Words(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 0; i < argc; ++i) words.emplace_back(argv[i] ? argv[i] : "");
  return words;
}

void SayWindowNotShown(const std::string& problem) {
  WriteStandardError(ProgramName() + ": the window cannot be shown: " + problem + "\n");
}

}  // namespace

std::vector<std::string> ToolkitArguments(int argc, char** argv) {
  std::vector<std::string> words = Words(argc, argv);
  if (!words.empty()) words.erase(words.begin());
  return words;
}

std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv, int* endCode) {
  const DisplayCheck check = CheckWindowDisplay(ToolkitArguments(argc, argv));
  if (check.signal != 0 || !check.problem.empty()) {
    if (check.signal == 0) SayWindowNotShown(check.problem);
    if (endCode) *endCode = check.signal != 0 ? 0 : 1;
    return nullptr;
  }
  return OpenApplication(argc, argv, [](const std::string& problem) {
    SayWindowNotShown(problem);
    std::_Exit(1);
  });
}

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv,
                                              const UnopenedDisplay& unopened) {
  SendToolkitMessagesToTheConsole();
  // Read before the toolkit takes its options out of argv.
  const std::vector<std::string> words = ToolkitArguments(argc, argv);
  std::unique_ptr<QApplication> application;
  {
    // A display that closes the toolkit's connection before its first
    // request (one that takes no second client, a server resetting) makes
    // that write fail: it must fail as a write, whose failure the toolkit
    // reports, and not end the process through SIGPIPE. The toolkit does
    // not tell whether it met one, so one raised meanwhile is always taken.
    std::optional<ScopedBrokenPipeSignalBlock> noBrokenPipeSignal(std::in_place);
    noBrokenPipeSignal->NoteBrokenPipe();
    ToolkitStartMessages messages([&] {
      // The ending may start the program again: the mask it keeps is the
      // one the program had.
      noBrokenPipeSignal.reset();
      LetGoOfDisplayCheck();
      unopened(UnopenedDisplayProblem(words));
    });
    application = std::make_unique<QApplication>(argc, argv);
  }
  // The toolkit's connection is made: the server keeps a client through the
  // hand-over.
  LetGoOfDisplayCheck();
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
  WriteStandardError(ProgramName() + ": Settings are not kept: " + path + ": not a regular file\n");
}

ViewerCommandLine::ViewerCommandLine(int argc, char** argv) {
  ViewerArguments split = SplitViewerArguments(Words(argc, argv));
  if (argc > 0) toolkitWords_.emplace_back(argv[0] ? argv[0] : "");
  toolkitWords_.insert(toolkitWords_.end(), split.toolkit.begin(), split.toolkit.end());
  for (std::string& word : toolkitWords_) toolkitArgv_.push_back(word.data());
  toolkitArgc_ = static_cast<int>(toolkitArgv_.size());
  // argv ends with a null pointer, as Qt may expect.
  toolkitArgv_.push_back(nullptr);
  file_ = split.file;
}

void UseCNumericLocale() {
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace platform::ui
