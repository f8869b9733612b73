#pragma once
// The application object of every Qt program of the suite. Qt sets the C
// library's locale from the environment when it creates the application;
// numbers in files are always C-locale, so LC_NUMERIC is put back at once.

#include <QApplication>
#include <QStringList>
#include <memory>
#include <string>

namespace platform::ui {

// Creates the application and resets LC_NUMERIC to "C". argc and argv must
// outlive the application (Qt keeps references to them).
std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv);

// The file named on a viewer's command line (Qt's own options already
// taken out): the first argument after the program's name that is not a
// switch ('-'); empty when there is none.
std::string CommandLineFile(const QStringList& arguments);

// The reset alone, for programs and tests that create the object themselves.
void UseCNumericLocale();

}  // namespace platform::ui
