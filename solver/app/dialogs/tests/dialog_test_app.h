#pragma once
// One offscreen application for the widget tests, with a settings folder of
// its own and C-locale numbers.

#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <string>

inline void EnsureTestApplication() {
  if (QApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // ctest runs every test as its own process, side by side: a settings
  // folder per test.
  std::string config = std::string(KOR_TEST_TMP_DIR) + "/xdg_config";
  if (const auto* test = testing::UnitTest::GetInstance()->current_test_info()) {
    config += std::string("_") + test->test_suite_name() + "_" + test->name();
    for (char& c : config)
      if (c == '/' && &c > &config[std::string(KOR_TEST_TMP_DIR).size()]) c = '_';
  }
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  static int argc = 1;
  static char name[] = "solver_dialogs_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  // Qt took LC_NUMERIC from the environment: files carry C-locale numbers.
  std::setlocale(LC_NUMERIC, "C");
}
