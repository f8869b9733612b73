#include "platform/ui/application.h"

#include <clocale>

namespace platform::ui {

std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv) {
  auto application = std::make_unique<QApplication>(argc, argv);
  UseCNumericLocale();
  return application;
}

std::string CommandLineFile(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (!arguments[i].isEmpty() && !arguments[i].startsWith('-')) return arguments[i].toStdString();
  return {};
}

void UseCNumericLocale() {
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace platform::ui
