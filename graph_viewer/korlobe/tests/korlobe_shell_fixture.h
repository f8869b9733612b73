#pragma once
// KORLOBE offscreen with its real profile file in a settings folder of its
// own per test, and the emitter files and list settings the tests start from.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "graph_viewer/korlobe/korlobe_program.h"
#include "graph_viewer/tests/pattern_test_files.h"
#include "platform/ini_settings.h"
#include "platform/ui/tests/ui_test_app.h"
#include "plot_framework/program/plot_program_shell.h"

namespace korlobetest {

namespace fs = std::filesystem;
using kor::PlotProgramShell;
using kor::PlotView;

class KorlobeShellTest : public ProgramFolderTest {
 protected:
  KorlobeShellTest() : ProgramFolderTest("korlobe") {}

  std::string ProfileFile() const { return ConfigFile("KORLOBE.ini"); }
  std::string StoredPlacement() const {
    return platform::ReadIniValue(ProfileFile(), "#KORGROTS", "#INIWND").value_or("<none>");
  }

  // count isotropic emitters half a wavelength apart at 1 GHz, in phase.
  std::string WriteArray(const std::string& name, int count) {
    const std::string path = File(name);
    patterntest::WriteText(
        path, patterntest::DatText(1.0, patterntest::LinearArray(
                                            std::vector<double>(static_cast<size_t>(count), 1.0),
                                            patterntest::WavelengthMm(1.0) / 2)));
    return path;
  }
  std::string WriteArrayOfEight() { return WriteArray("array8.DAT", 8); }

  // The list settings every new list starts from: "Pattern dB" normalised
  // over 0..180 degrees, automatic Y.
  void WriteDefaultListSettings() {
    platform::ui::QtSettingsStore profile(ProfileFile());
    profile.WriteString("#KORGROTS", "#KORGROTS",
                        "#nXType 1\x01#nYType 3\x01#Xmin 0\x01#Xmax 180\x01#nAFlagX 0\x01"
                        "#nAFlagY 1\x01");
  }

  static PlotView* WaitForPlot(const PlotProgramShell& shell) {
    QElapsedTimer clock;
    clock.start();
    // A bound for a hung worker only; the reload takes well under a second.
    while (clock.elapsed() < 120000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      PlotView* view = shell.ActiveView();
      if (view && view->dataReady() && !kor::CalcBusyFlag.load()) return view;
    }
    return nullptr;
  }
};

}  // namespace korlobetest
