#include "platform/ui/application.h"

#include <clocale>

namespace platform::ui {

std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv) {
  auto application = std::make_unique<QApplication>(argc, argv);
  UseCNumericLocale();
  return application;
}

void UseCNumericLocale() {
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace platform::ui
