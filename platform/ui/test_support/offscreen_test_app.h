#pragma once
// One offscreen application per Qt test process, with a settings folder of
// the running test's own and C-locale numbers. Include it from a test
// program only: KOR_TEST_TMP_DIR is that program's scratch folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "platform/ui/application.h"

namespace platform::ui::test_support {

// "<scratch>/xdg_config_<suite>_<test>": ctest runs every test as its own
// process, side by side, so none may share a settings folder with another.
inline std::string TestSettingsFolder() {
  std::string test;
  if (const auto* info = testing::UnitTest::GetInstance()->current_test_info())
    test = std::string("_") + info->test_suite_name() + "_" + info->name();
  for (char& c : test)
    if (c == '/') c = '_';  // parameterised tests: "Suite/Name/0"
  return std::string(KOR_TEST_TMP_DIR) + "/xdg_config" + test;
}

// Creates the application once per process; qpaPlatform may name options of
// the offscreen platform ("offscreen:configfile=...").
inline void EnsureOffscreenTestApplication(const std::string& qpaPlatform = "offscreen") {
  if (QApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", qpaPlatform.c_str(), 1);
  setenv("XDG_CONFIG_HOME", TestSettingsFolder().c_str(), 1);
  static int argc = 1;
  static char name[] = "kor_qt_tests";
  static char* argv[] = {name, nullptr};
  // Kept to the process's end: destroying it among the other static objects
  // at exit would touch parts of Qt that are gone already. Creating it
  // resets LC_NUMERIC to "C".
  CreateApplication(argc, argv).release();
}

}  // namespace platform::ui::test_support
