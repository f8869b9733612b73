// KORLOBE's dialogs reached from the window: each command opens its dialog,
// and what OK leaves changes what the view plots. The modal dialogs are
// answered by a script that waits for the dialog of the expected kind (the
// progress display of a reload comes and goes between them).

#include "graph_viewer/korlobe/korlobe_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "graph_viewer/korlobe/emitter_pattern_loader.h"
#include "graph_viewer/korlobe/progress_reload_waiter.h"
#include "graph_viewer/korlobe/tests/korlobe_shell_fixture.h"
#include "platform/ui/test_support/modal_script.h"
#include "plot_framework/dialogs/characteristics_dialog.h"
#include "plot_framework/dialogs/graph_styles_dialog.h"
#include "plot_framework/dialogs/progress_dialog.h"
#include "plot_framework/dialogs/t_to_s_dialog.h"
#include "plot_framework/dialogs/viewport_dialog.h"
#include "plot_framework/plot/graph_figures.h"
#include "plot_framework/plot/plot_mapping.h"
#include "plot_framework/plot_view/reload_worker.h"

namespace {

namespace fs = std::filesystem;
using korlobetest::KorlobeShellTest;
using platform::ui::test_support::ModalScript;
using namespace kor;

// A script step for the next dialog of type T; others are left alone.
template <typename T>
ModalScript::Step On(std::function<void(T&)> act) {
  return [act](QWidget* widget) {
    auto* dialog = dynamic_cast<T*>(widget);
    if (!dialog) return false;
    act(*dialog);
    return true;
  };
}

template <typename T>
T* Control(QWidget& dialog, const char* kind, int id) {
  T* control = dialog.findChild<T*>(QString("%1%2").arg(kind).arg(id));
  EXPECT_NE(control, nullptr) << kind << id;
  return control;
}

void PressKey(PlotView& view, int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(&view, &press);
}

void RightClickAt(PlotView& view, int logicalX, int logicalY) {
  const QPointF at = view.Mapping().ToDevice(logicalX, logicalY);
  QMouseEvent press(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &press);
}

int PixelsOf(const QImage& image, QColor color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == color.rgb()) ++count;
  return count;
}

class KorlobeDialogsTest : public KorlobeShellTest {
 protected:
  PlotView* StartWithArrayOfEight(PlotProgramShell& shell) {
    WriteDefaultListSettings();
    EXPECT_TRUE(shell.StartUp(WriteArrayOfEight()));
    PlotView* view = WaitForPlot(shell);
    EXPECT_NE(view, nullptr);
    return view;
  }
  QImage Render(PlotView& view) { return view.RenderImage(view.viewport()->size()); }
};

// Ctrl+D: a second row becomes a second graph in the next slot's colour;
// unticking its "Visible" takes it out of the plot again.
TEST_F(KorlobeDialogsTest, CharacteristicsRowsBecomeThePlottedGraphs) {
  WriteArray("array4.DAT", 4);
  PlotProgramShell shell(kor::KorlobeProgram());
  PlotView* view = StartWithArrayOfEight(shell);
  ASSERT_NE(view, nullptr);
  GraphListDocument& list = view->document();
  const QColor second = ToQColor(list.Parameters().Slots[1].Color);
  EXPECT_EQ(PixelsOf(Render(*view), second), 0);

  std::string shownFile;
  {
    ModalScript script({On<CDialogDoc>([&](CDialogDoc& d) {
      shownFile = Control<QLineEdit>(d, "edit", 1032)->text().toStdString();
      Control<QLineEdit>(d, "edit", 1049)->setText("array4.DAT");
      Control<QLineEdit>(d, "edit", 1154)->setText("four");
      fs::create_directories(KOR_SCREENSHOT_DIR);
      EXPECT_TRUE(d.grab().save(KOR_SCREENSHOT_DIR "/korlobe_characteristics_offscreen.png"));
      d.accept();
    })});
    PressKey(*view, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(script.done(), 1u);
  }
  EXPECT_EQ(shownFile, "array8.DAT");
  ASSERT_TRUE(view->dataReady());
  ASSERT_EQ(list.GraphCount(), 2);
  EXPECT_EQ(list.Graph(1).GraphicsName, "four");
  EXPECT_NE(patterntest::ReadText(File("array8.dop")).find("array4.DAT four 1"), std::string::npos);
  EXPECT_GT(PixelsOf(Render(*view), second), 0);

  {
    ModalScript script({On<CDialogDoc>([](CDialogDoc& d) {
      Control<QCheckBox>(d, "check", 1174)->setChecked(false);
      d.accept();
    })});
    PressKey(*view, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(script.done(), 1u);
  }
  ASSERT_EQ(list.GraphCount(), 2);
  EXPECT_EQ(list.Graph(1).DrawFlag, 0);
  EXPECT_EQ(PixelsOf(Render(*view), second), 0);
}

// "Add" leaves dialog 131 as OK; a cancelled file choice keeps its rows.
TEST_F(KorlobeDialogsTest, AddWithACancelledFileChoiceKeepsTheRows) {
  PlotProgramShell shell(kor::KorlobeProgram());
  PlotView* view = StartWithArrayOfEight(shell);
  ASSERT_NE(view, nullptr);
  ModalScript script({On<CDialogDoc>([](CDialogDoc& d) {
                        Control<QLineEdit>(d, "edit", 1153)->setText("renamed");
                        Control<QPushButton>(d, "button", 1035)->click();
                      }),
                      On<QFileDialog>([](QFileDialog& d) { d.reject(); })});
  PressKey(*view, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(script.done(), 2u);
  ASSERT_EQ(view->document().GraphCount(), 1);
  EXPECT_EQ(view->document().Graph(0).GraphicsName, "renamed");
}

// The file dialogs of Save As and Add offer KORLOBE's lists and data files.
TEST_F(KorlobeDialogsTest, SaveAsAndAddOfferTheProgramsFiles) {
  PlotProgramShell shell(kor::KorlobeProgram());
  PlotView* view = StartWithArrayOfEight(shell);
  ASSERT_NE(view, nullptr);
  QStringList saveFilters, addFilters;
  QString suffix, addTitle;
  {
    ModalScript script({On<QFileDialog>([&](QFileDialog& d) {
      saveFilters = d.nameFilters();
      suffix = d.defaultSuffix();
      d.reject();
    })});
    view->ExecuteCommand(PlotCommand::kSaveAs);
    EXPECT_EQ(script.done(), 1u);
  }
  {
    ModalScript script({On<QFileDialog>([&](QFileDialog& d) {
      addTitle = d.windowTitle();
      addFilters = d.nameFilters();
      d.reject();
    })});
    view->ExecuteCommand(PlotCommand::kAddCharacteristics);
    EXPECT_EQ(script.done(), 1u);
  }
  EXPECT_EQ(saveFilters, QStringList{"*.dop"});
  EXPECT_EQ(suffix, "dop");
  EXPECT_EQ(addTitle, "Add *.dat characteristics");
  EXPECT_EQ(addFilters, QStringList{"Zalen Directional Pattern (*.dat *.DAT)"});
}

// Right click: Viewport inside the plot, Characteristics outside.
TEST_F(KorlobeDialogsTest, ARightClickOpensViewportInsideAndCharacteristicsOutside) {
  PlotProgramShell shell(kor::KorlobeProgram());
  PlotView* view = StartWithArrayOfEight(shell);
  ASSERT_NE(view, nullptr);
  const PlotState& s = view->state();
  int viewports = 0, characteristics = 0;
  {
    ModalScript script({On<CKORPLOTDIALOGView>([&](CKORPLOTDIALOGView& d) {
      ++viewports;
      d.reject();
    })});
    RightClickAt(*view, (s.PlotLeft + s.PlotRight) / 2, -(s.PlotTop + s.PlotBottom) / 2);
    EXPECT_EQ(script.done(), 1u);
  }
  {
    ModalScript script({On<CDialogDoc>([&](CDialogDoc& d) {
      ++characteristics;
      d.reject();
    })});
    RightClickAt(*view, s.PlotRight + 300, -(s.PlotTop + s.PlotBottom) / 2);
    EXPECT_EQ(script.done(), 1u);
  }
  EXPECT_EQ(viewports, 1);
  EXPECT_EQ(characteristics, 1);
}

// Ctrl+H on a normalised "Pattern dB" list: the dialog shows "Pattern dB"
// with "Normirovka"; without it the plot is 20·log10(N·y), N the pattern's
// normalisation, so the peak rises by 20·log10(N). The Y format goes to the
// profile.
TEST_F(KorlobeDialogsTest, ViewportOkChangesTheYTypeAndTheFormat) {
  PlotProgramShell shell(kor::KorlobeProgram());
  PlotView* view = StartWithArrayOfEight(shell);
  ASSERT_NE(view, nullptr);
  const auto peakOf = [view] {
    const auto& points = view->graphPoints()[0].world;
    return std::max_element(points.begin(), points.end(),
                            [](auto& a, auto& b) { return a.y < b.y; })
        ->y;
  };
  const double normalisedPeak = peakOf();
  bool shownPatternDb = false, shownNormalised = false;
  ModalScript script({On<CKORPLOTDIALOGView>([&](CKORPLOTDIALOGView& d) {
    shownPatternDb = Control<QRadioButton>(d, "radio", 1053)->isChecked();
    shownNormalised = Control<QCheckBox>(d, "check", 1031)->isChecked();
    Control<QCheckBox>(d, "check", 1031)->setChecked(false);
    Control<QLineEdit>(d, "edit", 1007)->setText("%5.2lf");
    d.accept();
  })});
  PressKey(*view, Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(script.done(), 1u);
  EXPECT_TRUE(shownPatternDb);
  EXPECT_TRUE(shownNormalised);

  EXPECT_EQ(view->state().nYType, 1);
  EXPECT_EQ(view->document().Parameters().nYType, 1);
  EXPECT_EQ(view->state().YAxisFormat, "%5.2lf");
  EXPECT_EQ(platform::ReadIniValue(ProfileFile(), "#KORGROTS", "#KORGROTS_Y_AXIES_FORMAT"),
            "%5.2lf");
  const double n = FiguresOf(view->document().Graph(0)).normalization;
  ASSERT_GT(n, 0);
  EXPECT_NEAR(peakOf(), normalisedPeak + 20 * std::log10(n), 1e-9);
  EXPECT_NEAR(view->state().Ymax, peakOf(), 1e-9);
}

// "Background" leaves the Viewport dialog with its request: the colour
// dialog follows, then the Viewport dialog again.
TEST_F(KorlobeDialogsTest, AViewportRequestRunsItsCommandAndReopens) {
  PlotProgramShell shell(kor::KorlobeProgram());
  PlotView* view = StartWithArrayOfEight(shell);
  ASSERT_NE(view, nullptr);
  const QColor chosen(10, 20, 30);
  ModalScript script({On<CKORPLOTDIALOGView>([](CKORPLOTDIALOGView& d) {
                        Control<QPushButton>(d, "button", 7)->click();
                      }),
                      On<QColorDialog>([&](QColorDialog& d) {
                        d.setCurrentColor(chosen);
                        d.accept();
                      }),
                      On<CKORPLOTDIALOGView>([](CKORPLOTDIALOGView& d) { d.reject(); })});
  PressKey(*view, Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(script.done(), 3u);
  EXPECT_EQ(view->document().Parameters().sDrawBckgrdColor, 0x1E140Au);
  EXPECT_EQ(Render(*view).pixel(1, 1), chosen.rgb());
}

// Config > Color > Graphics: OK stores the dialog's slots (the widths in
// steps of 15: 50 becomes 45) and the reload draws the graph in the colour
// given to its slot.
TEST_F(KorlobeDialogsTest, GraphStylesOkRestylesTheGraphs) {
  PlotProgramShell shell(kor::KorlobeProgram());
  PlotView* view = StartWithArrayOfEight(shell);
  ASSERT_NE(view, nullptr);
  const ColorRef magenta = 0xFF00FF;
  ASSERT_NE(view->document().Graph(0).Style.Color, magenta);
  QAction* graphics = nullptr;
  for (QAction* action : shell.frame().findChildren<QAction*>())
    if (action->text() == "&Graphics") graphics = action;
  ASSERT_NE(graphics, nullptr);
  ModalScript script({On<CKorPlotColorGraphDialog>([&](CKorPlotColorGraphDialog& d) {
    d.SetLineStyleEditor([&](QWidget*, LineStyle& style) {
      style.color = magenta;
      return true;
    });
    d.EditSlot(0);
    d.accept();
  })});
  graphics->trigger();
  EXPECT_EQ(script.done(), 1u);
  const GraphRecord& graph = view->document().Graph(0);
  EXPECT_EQ(graph.Style.Color, magenta);
  EXPECT_EQ(graph.Style.PenWidth, 45);
  EXPECT_EQ(view->document().Parameters().Slots[7].PenWidth, 45);
  EXPECT_GT(PixelsOf(Render(*view), ToQColor(magenta)), 0);
}

// Alt+T over degrees: the window 0..180 offered in picoseconds, the list's
// S-matrix name and its graph's file joined to the list's folder.
TEST_F(KorlobeDialogsTest, ToSMatrixOffersTheShownWindowAndTheGraphFiles) {
  PlotProgramShell shell(kor::KorlobeProgram());
  PlotView* view = StartWithArrayOfEight(shell);
  ASSERT_NE(view, nullptr);
  TtoSRecord shown;
  ModalScript script({On<CDialogTtoS>([&](CDialogTtoS& d) {
    shown = d.Record();
    d.reject();
  })});
  PressKey(*view, Qt::Key_T, Qt::AltModifier);
  EXPECT_EQ(script.done(), 1u);
  EXPECT_EQ(shown.timeFactor, 1e-12);
  EXPECT_EQ(shown.timeUnit, "ps");
  EXPECT_EQ(shown.tmin, 0.0);
  EXPECT_EQ(shown.tmax, 180.0);
  EXPECT_EQ(shown.sMatrixName, File("array8.s"));
  EXPECT_EQ(shown.signalFiles[0], File("array8.DAT"));
  EXPECT_EQ(shown.exportFlags[0], 1);
  EXPECT_EQ(shown.signalFiles[1], "");
}

// The menu places of the dialogs: Characteristics first in Edit, Viewport
// before Redraw, Graphics after Point; To S-matrix has no menu item.
TEST(KorlobeMenu, TheDialogsTakeTheirMenuPlaces) {
  const std::vector<PlotCommandInfo> commands = KorlobeMenuCommands();
  const auto at = [&](PlotCommand id) {
    return std::find_if(commands.begin(), commands.end(),
                        [id](const PlotCommandInfo& c) { return c.id == id; }) -
           commands.begin();
  };
  EXPECT_EQ(at(PlotCommand::kCharacteristics) + 1, at(PlotCommand::kAddCharacteristics));
  EXPECT_EQ(commands[static_cast<size_t>(at(PlotCommand::kCharacteristics))].text,
            std::string("&Characteristics\tCtrl+D"));
  EXPECT_EQ(at(PlotCommand::kViewport) + 1, at(PlotCommand::kRedraw));
  EXPECT_EQ(at(PlotCommand::kPoint) + 1, at(PlotCommand::kGraphics));
  EXPECT_EQ(at(PlotCommand::kToSMatrix), static_cast<long>(commands.size()));
}

// The progress display of a reload: "Hide" is refused while the worker
// runs, and the display closes itself once the worker's last action ran.
TEST_F(KorlobeShellTest, TheProgressDisplayStaysUntilTheWorkerEnds) {
  std::unique_ptr<ReloadWaiter> waiter = MakeProgressReloadWaiter();
  LoadProgress load;
  load.count = 4;
  load.index = 2;
  waiter->Starting(load, std::time(nullptr));
  bool refused = false;
  std::string number, count;
  ModalScript script({On<CThreadCalcDirPat>([&](CThreadCalcDirPat& d) {
    d.OnTimer();
    fs::create_directories(KOR_SCREENSHOT_DIR);
    EXPECT_TRUE(d.grab().save(KOR_SCREENSHOT_DIR "/korlobe_progress_offscreen.png"));
    number = Control<QLineEdit>(d, "edit", 1014)->text().toStdString();
    count = Control<QLineEdit>(d, "edit", 1015)->text().toStdString();
    d.reject();
    refused = d.isVisible();
    waiter->Finished();
  })});
  QWidget owner;
  bool finished = false;
  waiter->Wait(&owner, [&finished] { return finished; });
  EXPECT_EQ(script.done(), 1u);
  EXPECT_TRUE(refused);
  EXPECT_EQ(number, "3");
  EXPECT_EQ(count, "4");
}

// "Stop" asks the worker to end early; the display stays until it has, as
// after a finished reload.
TEST_F(KorlobeShellTest, StopAsksTheWorkerToEndAndTheDisplayWaitsForIt) {
  std::unique_ptr<ReloadWaiter> waiter = MakeProgressReloadWaiter();
  LoadProgress load;
  load.count = 1;
  CalcStopFlag.store(0);
  waiter->Starting(load, std::time(nullptr));
  int flagAfterStop = -1;
  bool stayedWithStopDisabled = false;
  ModalScript script({On<CThreadCalcDirPat>([&](CThreadCalcDirPat& d) {
    QPushButton* stop = Control<QPushButton>(d, "button", 1022);
    ASSERT_NE(stop, nullptr);
    stop->click();
    flagAfterStop = CalcStopFlag.load();
    d.OnTimer();
    stayedWithStopDisabled = d.isVisible() && !stop->isEnabled();
    waiter->Finished();
  })});
  QWidget owner;
  waiter->Wait(&owner, [] { return false; });
  EXPECT_EQ(script.done(), 1u);
  EXPECT_EQ(flagAfterStop, 1);
  EXPECT_TRUE(stayedWithStopDisabled);
  CalcStopFlag.store(0);
}

// A stopped load fails with the stop's text and writes no result or cache
// file; the graphs after it stop at once; a later load computes again.
TEST_F(KorlobeShellTest, AStoppedLoadWritesNothingAndTheNextLoadComputes) {
  const std::string dat = WriteArray("array5.DAT", 5);
  LoadProgress progress;
  CalcStopFlag.store(1);
  EmitterPatternLoader stopped;
  const GraphPoints points = stopped.Load(dat, GraphNumbers{}, GraphRange{0.0, 180.0, 1}, progress);
  CalcStopFlag.store(0);
  EXPECT_EQ(points.errorText, "Calculation stopped by the user");
  EXPECT_TRUE(points.x.empty());
  EXPECT_FALSE(fs::exists(dat + "~~tempDia0"));
  EXPECT_FALSE(fs::exists(dat + "~~tempDia1"));
  EXPECT_FALSE(fs::exists(dat + "_Temp0"));
  EXPECT_FALSE(fs::exists(dat + "_Temp1"));
  EmitterPatternLoader next;
  EXPECT_EQ(next.Load(dat, GraphNumbers{}, GraphRange{0.0, 180.0, 1}, progress).errorText, "");
}

// The emitters the progress display shows: those of the file being
// computed, none for a file that cannot be read.
TEST_F(KorlobeShellTest, ThePatternLoaderCountsTheEmittersOfItsFile) {
  const std::string dat = WriteArray("array5.DAT", 5);
  LoadProgress progress;
  EmitterPatternLoader loader;
  loader.Load(dat, GraphNumbers{}, GraphRange{0.0, 180.0, 1}, progress);
  EXPECT_EQ(loader.EmitterCount(), 5);
  EmitterPatternLoader missing;
  missing.Load(File("missing.DAT"), GraphNumbers{}, GraphRange{0.0, 180.0, 1}, progress);
  EXPECT_EQ(missing.EmitterCount(), 0);
}

}  // namespace
