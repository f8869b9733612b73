#pragma once
// The offscreen application of the frame tests: a 1920 x 1080 screen and a
// decimal-comma locale in the environment, so that the numeric-locale reset
// is really exercised.

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/atomic_file.h"
#include "platform/ui/test_support/offscreen_test_app.h"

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
  const std::string runtime = TestScratch() + "/xdg_runtime";
  mkdir(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  platform::ui::test_support::EnsureOffscreenTestApplication("offscreen:configfile=" + screens);
}
