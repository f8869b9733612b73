#pragma once
// One offscreen application per test process: a 1920 x 1080 screen, a
// settings folder in the build tree, and a decimal-comma locale in the
// environment, so that the numeric-locale reset is really exercised.

#include <sys/stat.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/atomic_file.h"
#include "platform/ui/application.h"

inline std::string TestScratch() {
  return KOR_TEST_TMP_DIR;
}

inline void EnsureTestApplication() {
  if (QApplication::instance()) return;
  const std::string screens = TestScratch() + "/offscreen_screens.json";
  platform::WriteFileAtomically(
      screens,
      "{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": 1920, "
      "\"height\": 1080, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n");
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).c_str(), 1);
  setenv("XDG_CONFIG_HOME", (TestScratch() + "/xdg_config").c_str(), 1);
  const std::string runtime = TestScratch() + "/xdg_runtime";
  mkdir(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  static int argc = 1;
  static char name[] = "platform_ui_tests";
  static char* argv[] = {name, nullptr};
  // Kept to the process's end: destroying it among the other static objects
  // at exit would touch parts of Qt that are gone already.
  platform::ui::CreateApplication(argc, argv).release();
}
