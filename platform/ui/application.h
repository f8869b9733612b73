#pragma once
// The application object of every Qt program of the suite. Qt sets the C
// library's locale from the environment when it creates the application;
// numbers in files are always C-locale, so LC_NUMERIC is put back at once.

#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

// Creates the application and resets LC_NUMERIC to "C". argc and argv must
// outlive the application (Qt keeps references to them). The display the
// toolkit will use is checked first (platform/window_display.h). Null when
// the program ends here, with *endCode (when given) as its exit code: 1
// after one line on standard error when the display cannot be opened, 0
// without a word when a termination signal came during the check (as File >
// Exit with nothing open). A toolkit that still fails on its display says
// so in that line too and ends the process with exit code 1.
std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv, int* endCode = nullptr);

// Called instead of the toolkit's abort when it cannot start its platform
// on the display (one that refuses a second client, or went away after the
// check): problem is UnopenedDisplayProblem's. It must not return.
using UnopenedDisplay = std::function<void(const std::string& problem)>;

// The application on a display checked already, with the same reset as
// CreateApplication. The check's connection (x_display_check.h) is let go
// once the toolkit has made its own, or has failed to. The toolkit's messages during the start are
// held and passed on after it, or dropped when unopened is called.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv,
                                              const UnopenedDisplay& unopened);

// The words the toolkit reads its options from: argv without the program's
// name.
std::vector<std::string> ToolkitArguments(int argc, char** argv);

// A viewer's argv split before the application is made: Qt gets only its
// own options, in the form it reads them (so it never takes a file's name
// for one, nor reads past "--"), the program the file. It must outlive the
// application.
class ViewerCommandLine {
 public:
  ViewerCommandLine(int argc, char** argv);
  ViewerCommandLine(const ViewerCommandLine&) = delete;
  ViewerCommandLine& operator=(const ViewerCommandLine&) = delete;
  // The program's name and Qt's options, for CreateApplication.
  int& toolkitArgc() { return toolkitArgc_; }
  char** toolkitArgv() { return toolkitArgv_.data(); }
  const std::string& file() const { return file_; }

 private:
  std::vector<std::string> toolkitWords_;
  std::vector<char*> toolkitArgv_;
  int toolkitArgc_ = 0;
  std::string file_;
};

// The name of the file in which Qt keeps its own settings (the file
// dialogs' state): "QtProject.conf" of the user's settings folder.
std::string QtOwnSettingsPath();

// Qt keeps its own settings (the file dialogs' state) in "QtProject.conf"
// of the user's settings folder through QSettings, which opens the name
// blocking and renames a new file over whatever is there. Where the name
// (or the end of its link) holds anything but a regular file, Qt's own
// settings go to a private folder for the program's life instead: a FIFO,
// block device, socket or folder is said once on the console, a character
// device (linked to /dev/null) keeps nothing without a word.
// CreateApplication calls it, and keeps the file's owner
// (qt_own_settings_owner.h).
void KeepQtOwnSettingsOffSpecialFiles();

// The reset alone, for programs and tests that create the object themselves.
void UseCNumericLocale();

}  // namespace platform::ui
