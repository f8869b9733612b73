// The rows of every window program in the programs' table met by their own
// calls: Print to a file and Qt's own settings file, with every kind of
// file planted at the name (see platform/tests/planted_nodes.h).

#include <QPainter>
#include <QPrinter>
#include <QSettings>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/program_files.h"
#include "platform/tests/planted_nodes.h"
#include "platform/ui/application.h"
#include "platform/ui/printed_file.h"
#include "platform/ui/tests/ui_test_app.h"

namespace {

namespace fs = std::filesystem;
namespace door = kor_test::door;
namespace files = platform::files;
using door::Outcome;

// What the call wrote on stderr meanwhile.
template <class Call>
std::string Stderr(Call&& call) {
  std::fflush(stderr);
  std::FILE* capture = std::tmpfile();
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(capture), STDERR_FILENO);
  call();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string text(static_cast<size_t>(std::ftell(capture)), '\0');
  std::rewind(capture);
  text.resize(std::fread(text.data(), 1, text.size(), capture));
  std::fclose(capture);
  return text;
}

std::vector<door::RowDriver> WindowDrivers() {
  door::RowDriver print{&files::kPrintToFile, [](const std::string& path) {
                          QPrinter printer(QPrinter::HighResolution);
                          printer.setOutputFormat(QPrinter::PdfFormat);
                          printer.setOutputFileName(QString::fromStdString(path));
                          const std::string failure =
                              platform::ui::PrintThroughWriter(printer, [](QPrinter& target) {
                                QPainter painter(&target);
                                painter.drawRect(10, 10, 100, 100);
                              });
                          return Outcome{failure.empty(), failure};
                        }};
  print.onCallingThread = true;
  // Qt keeps the file dialogs' state in the settings folder: the program's
  // start turns it away from anything but a regular file.
  door::RowDriver dialogs{
      &files::kFileDialogState, [](const std::string& path) {
        const QString folder = QString::fromStdString(fs::path(path).parent_path().string());
        setenv("XDG_CONFIG_HOME", folder.toLocal8Bit().constData(), 1);
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
          QSettings::setPath(format, QSettings::UserScope, folder);
        const std::string said = Stderr([] { platform::ui::KeepQtOwnSettingsOffSpecialFiles(); });
        {
          QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
          settings.setValue(QStringLiteral("Door/Value"), QStringLiteral("WRITTEN"));
        }
        const bool kept =
            fs::is_regular_file(path) && door::Contents(path).find("WRITTEN") != std::string::npos;
        return Outcome{kept, said};
      }};
  dialogs.onCallingThread = true;
  // Qt rewrites its own file: a linked one is written through, its owner
  // is Qt's to keep.
  dialogs.ownerKept = false;
  return {print, dialogs};
}

TEST(WindowProgramFiles, EveryKindOfFileAtEveryNameIsMetByTheNamesRule) {
  EnsureTestApplication();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = config ? config : "";
  door::DriveProgramRows({"every window program"}, WindowDrivers(), TestScratch());
  setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

}  // namespace
