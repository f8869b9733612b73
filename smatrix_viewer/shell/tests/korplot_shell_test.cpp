// KORPLOT offscreen with its real profile file in a settings folder of its
// own per test: the S-matrix file of a kor_vxx run of a shipped example
// opened as a new list and plotted, the dialogs applied to the view, and
// the start-up without a file.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "foundation/smatrix/smatrix_file_reader.h"
#include "platform/atomic_file.h"
#include "platform/ini_settings.h"
#include "platform/ui/test_support/drawn_texts.h"
#include "platform/ui/test_support/modal_script.h"
#include "platform/ui/tests/ui_test_app.h"
#include "plot_framework/dialogs/graph_styles_dialog.h"
#include "plot_framework/dialogs/viewport_dialog.h"
#include "plot_framework/plot/plot_mapping.h"
#include "plot_framework/plot_view/plot_renderer.h"
#include "plot_framework/program/plot_program_shell.h"
#include "smatrix_viewer/shell/korplot_program.h"

namespace {

namespace fs = std::filesystem;
using kor::PlotProgramShell;
using kor::PlotView;

const std::string kExampleS = std::string(KOR_KORPLOT_EXAMPLE_DIR) + "/waveguide_two_ports.s";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Entry (row, column) of the file's one record, counted from 1.
std::complex<double> FileEntry(int row, int column) {
  kor::SMatrixFileContents file;
  EXPECT_EQ(file.Read(kExampleS), 0);
  EXPECT_EQ(file.recordCount(), 1);
  const int d = file.head(0).dimension;
  return file.matrix(0)[(row - 1) * d + (column - 1)];
}

double TextbookVswr(std::complex<double> s) {
  const double m = std::abs(s);
  return (1 + m) / (1 - m);
}

PlotView* WaitForPlot(const PlotProgramShell& shell) {
  QElapsedTimer clock;
  clock.start();
  // A bound for a hung start only; the read takes milliseconds.
  while (clock.elapsed() < 60000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    PlotView* view = shell.ActiveView();
    if (view && view->dataReady()) return view;
  }
  return nullptr;
}

template <typename T>
T* Control(QWidget& dialog, const char* kind, int id) {
  T* control = dialog.findChild<T*>(QString("%1%2").arg(kind).arg(id));
  EXPECT_NE(control, nullptr) << kind << id;
  return control;
}

// Runs answer on the next modal dialog.
void AnswerNextDialog(std::function<void(QDialog&)> answer) {
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answer(*dialog);
  });
}

void PressOk(QDialog& d) {
  d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

class KorplotShellTest : public ProgramFolderTest {
 protected:
  KorplotShellTest() : ProgramFolderTest("korplot") {}

  std::string ProfileFile() const { return ConfigFile("KORPLOT.ini"); }

  // The solver's file in a folder of the test's own.
  std::string CopyOfExample() const {
    const std::string copy = File("waveguide_two_ports.s");
    fs::copy_file(kExampleS, copy, fs::copy_options::overwrite_existing);
    return copy;
  }

  // The shell started on a copy of the solver's file; its plotted view, or
  // null when none came up.
  PlotView* OpenExample(PlotProgramShell& shell) const {
    if (!shell.StartUp(CopyOfExample())) return nullptr;
    return WaitForPlot(shell);
  }
};

TEST_F(KorplotShellTest, TheProgramsNamesProfileFrameAndCommands) {
  PlotProgramShell shell(kor::KorplotProgram());
  EXPECT_EQ(platform::ui::QtSettingsStore::ProfilePath(kor::kKorplotProfileKey), ProfileFile());
  EXPECT_EQ(shell.frame().windowTitle(), "Zalen S-matrix Output Characteristics Viewer");
  EXPECT_EQ(shell.frame().PaneCount(), 2);
  EXPECT_EQ(shell.frame().recentFiles().capacity(), 9);
  EXPECT_FALSE(shell.frame().acceptDrops());
  EXPECT_EQ(shell.frame().actions().about->shortcut(), QKeySequence(Qt::Key_F1));
  const platform::ui::AboutBoxInfo about = kor::KorplotAboutInfo();
  EXPECT_EQ(about.manualPath, "viewers/korplot.html");
  EXPECT_EQ(about.caption, "About  Zalen S-matrix Viewer");

  bool toSMatrix = false;
  std::map<kor::PlotCommand, std::string> prompts;
  for (const kor::PlotCommandInfo& info : kor::KorplotCommandTable()) {
    toSMatrix |= info.id == kor::PlotCommand::kToSMatrix;
    prompts[info.id] = info.prompt;
  }
  EXPECT_FALSE(toSMatrix);
  EXPECT_EQ(prompts[kor::PlotCommand::kCharacteristics],
            "Edit number of  input and mode, identificator of graphics, S-matrix file name");
  EXPECT_EQ(prompts[kor::PlotCommand::kAddCharacteristics], "Add new S-matrix file");
  EXPECT_EQ(prompts[kor::PlotCommand::kEditor], "Call extern editor for edit file.soc");
  EXPECT_EQ(prompts.count(kor::PlotCommand::kViewport), 1u);
  EXPECT_EQ(prompts.count(kor::PlotCommand::kGraphics), 1u);
}

// The solver's S-matrix file on a fresh profile: a ".soc" list beside it,
// S(1,1;1,1) as VSWR over GHz, the plotted value the textbook VSWR of the
// file's entry; then loss and, through the Viewport dialog, the phase in
// degrees; pictures of each under the build tree.
TEST_F(KorplotShellTest, TheSolversFileIsPlottedAsVswrOverGigahertz) {
  const std::string s = CopyOfExample();
  PlotProgramShell shell(kor::KorplotProgram());
  ASSERT_TRUE(shell.StartUp(s));
  PlotView* view = WaitForPlot(shell);
  ASSERT_NE(view, nullptr);
  kor::GraphListDocument& list = view->document();
  ASSERT_EQ(list.ErrorText(), "");
  EXPECT_EQ(list.GetPathName(), File("waveguide_two_ports.soc"));
  EXPECT_EQ(shell.frame().ActiveDocument()->path(), File("waveguide_two_ports.soc"));
  const std::string soc = ReadText(File("waveguide_two_ports.soc"));
  EXPECT_EQ(soc.rfind("#KORPLOT\r\n!Graphics parameters\r\n#PointDrawFlag 1\r\n#nXType 0\r\n", 0),
            0u);
  EXPECT_NE(soc.find("\r\nwaveguide_two_ports.s waveguide_two_ports.s 1 1 1 1 1\r\n"),
            std::string::npos);

  const kor::PlotState& state = view->state();
  EXPECT_EQ(state.nXType, 0);
  EXPECT_EQ(state.nYType, 0);
  ASSERT_EQ(list.GraphCount(), 1);
  const std::vector<kor::WorldPoint>& points = view->graphPoints()[0].world;
  ASSERT_EQ(points.size(), 1u);
  const std::complex<double> s11 = FileEntry(1, 1);
  EXPECT_DOUBLE_EQ(points[0].x, 10.0);
  EXPECT_NEAR(points[0].y, TextbookVswr(s11), 1e-12 * TextbookVswr(s11));
  const kor::PlotPicture picture = view->Picture();
  EXPECT_EQ(picture.xAxisName, "Freq GHz");
  EXPECT_EQ(picture.yAxisName, "VSWR");
  ASSERT_EQ(picture.graphs.size(), 1u);
  EXPECT_EQ(picture.graphs[0].legend, "- waveguide_two_ports.s - 1 1 1 1");

  fs::create_directories(KOR_SCREENSHOT_DIR);
  const QSize size = view->viewport()->size();
  EXPECT_TRUE(view->RenderImage(size).save(KOR_SCREENSHOT_DIR "/korplot_vswr.png"));
  // The marker of the one point (a square in the point colour) sits where
  // the mapping puts it.
  const kor::HimetricMapping mapping(96, 96);
  const QPoint at =
      mapping.ToDevice(kor::ToLogicalX(state, points[0].x), kor::ToLogicalY(state, points[0].y))
          .toPoint();
  const QImage image = view->RenderImage(size);
  const QRgb point = kor::ToQColor(list.Parameters().sDrawPointColor).rgb();
  int markerPixels = 0;
  for (int dx = -12; dx <= 12; ++dx)
    for (int dy = -12; dy <= 12; ++dy) markerPixels += image.pixel(at + QPoint(dx, dy)) == point;
  EXPECT_GT(markerPixels, 8);

  view->state().nYType = 1;
  view->Rescale();
  EXPECT_NEAR(view->graphPoints()[0].world[0].y, -20 * std::log10(std::abs(s11)), 1e-9);
  EXPECT_TRUE(view->RenderImage(size).save(KOR_SCREENSHOT_DIR "/korplot_return_loss.png"));

  // Viewport: "Phase S grad" and OK; the list keeps the type.
  AnswerNextDialog([](QDialog& d) {
    Control<QRadioButton>(d, "radio", 1052)->click();
    PressOk(d);
  });
  view->ExecuteCommand(kor::PlotCommand::kViewport);
  EXPECT_EQ(state.nYType, 4);
  double phase = std::arg(s11);
  if (phase > 0) phase -= 2 * M_PI;
  EXPECT_NEAR(view->graphPoints()[0].world[0].y, phase * 180 / M_PI, 1e-9);
  EXPECT_EQ(view->Picture().yAxisName, "Phase S - grad");
  EXPECT_NE(ReadText(list.GetPathName()).find("\r\n#nYType 4\r\n"), std::string::npos);
  EXPECT_TRUE(view->RenderImage(size).save(KOR_SCREENSHOT_DIR "/korplot_phase.png"));
  EXPECT_TRUE(shell.frame().grab().save(KOR_SCREENSHOT_DIR "/korplot_window_offscreen.png"));
}

// Input 1 set to 50 for a two-port file: the list is saved with 50 before
// the reload, the reader clamps it to 2 and the legend shows S21 at once.
TEST_F(KorplotShellTest, CharacteristicsNumbersAreClampedByTheRead) {
  PlotProgramShell shell(kor::KorplotProgram());
  PlotView* view = OpenExample(shell);
  ASSERT_NE(view, nullptr);
  AnswerNextDialog([](QDialog& d) {
    Control<QLineEdit>(d, "edit", 1068)->setText("50");
    PressOk(d);
  });
  view->ExecuteCommand(kor::PlotCommand::kCharacteristics);
  kor::GraphListDocument& list = view->document();
  ASSERT_EQ(list.GraphCount(), 1);
  EXPECT_EQ(list.Graph(0).Input1, 2);
  EXPECT_EQ(view->Picture().graphs[0].legend, "- waveguide_two_ports.s - 2 1 1 1");
  EXPECT_NE(ReadText(list.GetPathName())
                .find("\r\nwaveguide_two_ports.s waveguide_two_ports.s 1 50 1 1 1\r\n"),
            std::string::npos);
  const std::complex<double> s21 = FileEntry(2, 1);
  EXPECT_NEAR(view->graphPoints()[0].world[0].y, TextbookVswr(s21), 1e-12 * TextbookVswr(s21));
}

// The user unit through the Viewport dialog: 1e-9 named "ns" plots 10 GHz
// at 10 under that name, and the list keeps both keys.
TEST_F(KorplotShellTest, TheUserUnitOfTheViewport) {
  PlotProgramShell shell(kor::KorplotProgram());
  PlotView* view = OpenExample(shell);
  ASSERT_NE(view, nullptr);
  AnswerNextDialog([](QDialog& d) {
    Control<QRadioButton>(d, "radio", 1043)->click();  // "User"
    Control<QLineEdit>(d, "edit", 1006)->setText("1e-09");
    Control<QLineEdit>(d, "edit", 1007)->setText("ns");
    PressOk(d);
  });
  view->ExecuteCommand(kor::PlotCommand::kViewport);
  EXPECT_EQ(view->state().nXType, 4);
  EXPECT_DOUBLE_EQ(view->graphPoints()[0].world[0].x, 10.0);
  EXPECT_EQ(view->Picture().xAxisName, "ns");
  const std::string soc = ReadText(view->document().GetPathName());
  EXPECT_NE(soc.find("\r\n#dXAxiesUnit 1e-09\r\n#dXAxiesName ns\r\n"), std::string::npos);
}

// "Background" leaves the Viewport dialog with its request: the colour
// dialog follows, and the Viewport dialog does not open again.
TEST_F(KorplotShellTest, AViewportRequestRunsItsCommandOnce) {
  PlotProgramShell shell(kor::KorplotProgram());
  PlotView* view = OpenExample(shell);
  ASSERT_NE(view, nullptr);
  const QColor chosen(10, 20, 30);
  platform::ui::test_support::ModalScript script({[](QWidget* d) {
                                                    if (!dynamic_cast<kor::CKORPLOTDIALOGView*>(d))
                                                      return false;
                                                    Control<QPushButton>(*d, "button", 7)->click();
                                                    return true;
                                                  },
                                                  [&](QWidget* d) {
                                                    auto* colour = dynamic_cast<QColorDialog*>(d);
                                                    if (!colour) return false;
                                                    colour->setCurrentColor(chosen);
                                                    colour->accept();
                                                    return true;
                                                  },
                                                  [](QWidget* d) {
                                                    static_cast<QDialog*>(d)->reject();
                                                    return true;
                                                  }});
  view->ExecuteCommand(kor::PlotCommand::kViewport);
  EXPECT_EQ(script.done(), 2u);
  EXPECT_EQ(view->document().Parameters().sDrawBckgrdColor, 0x1E140Au);
  EXPECT_NE(ReadText(view->document().GetPathName()).find("#sDrawBckgrdColor 1971210;"),
            std::string::npos);
}

// The graph styles: OK gives the graph its slot's new colour, and the list
// keeps the slot.
TEST_F(KorplotShellTest, GraphStylesOkRestylesTheGraphAndIsSaved) {
  PlotProgramShell shell(kor::KorplotProgram());
  PlotView* view = OpenExample(shell);
  ASSERT_NE(view, nullptr);
  const kor::ColorRef magenta = 0xFF00FF;
  ASSERT_NE(view->document().Graph(0).Style.Color, magenta);
  AnswerNextDialog([&](QDialog& d) {
    auto& styles = static_cast<kor::CKorPlotColorGraphDialog&>(d);
    styles.SetLineStyleEditor([&](QWidget*, kor::LineStyle& style) {
      style.color = magenta;
      return true;
    });
    styles.EditSlot(0);
    styles.accept();
  });
  view->ExecuteCommand(kor::PlotCommand::kGraphics);
  EXPECT_EQ(view->document().Graph(0).Style.Color, magenta);
  // The first slot after the point colour.
  const std::string soc = ReadText(view->document().GetPathName());
  const size_t points = soc.find("#sDrawPointColor ");
  ASSERT_NE(points, std::string::npos);
  EXPECT_EQ(soc.substr(soc.find(';', points) + 1, 10), " 16711935;");
}

// A list of copies of the solver's file, opened; the list's lines follow
// the signature.
PlotView* OpenListOfCopies(PlotProgramShell& shell, const std::string& list,
                           const std::vector<std::string>& copies, const std::string& lines) {
  for (const std::string& copy : copies)
    fs::copy_file(kExampleS, fs::path(list).parent_path() / copy,
                  fs::copy_options::overwrite_existing);
  std::ofstream(list, std::ios::binary) << "#KORPLOT\r\n" << lines;
  if (!shell.StartUp(list)) return nullptr;
  return WaitForPlot(shell);
}

// The graph lines of a saved list: those after its data heading.
std::vector<std::string> GraphLinesOf(const std::string& path) {
  const std::string text = ReadText(path);
  std::vector<std::string> lines;
  size_t start = text.find("\r\n", text.find("!SFileName"));
  if (start == std::string::npos) return lines;
  for (start += 2; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

// OK in Characteristics with one legend typed while another program edits
// the list: the rows left alone are no edits, whatever the cells made of
// them (a name that is no UTF-8, a drawing flag of 2), so the other
// program's edit and removal stand and the typed name is saved.
TEST_F(KorplotShellTest, CharacteristicsRowsLeftAloneAreNoEdits) {
  PlotProgramShell shell(kor::KorplotProgram());
  const std::string list = File("l.soc");
  const std::string latin1 = "caf\xE9.s";
  PlotView* view =
      OpenListOfCopies(shell, list, {latin1, "b.s", "c.s"},
                       latin1 + " LAT 1 1 1 1 1\r\nb.s B 2 1 1 1 1\r\nc.s C 1 1 1 1 1\r\n");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->document().GraphCount(), 3);
  ASSERT_GT(view->document().Graph(0).PointCount(), 0);
  bool opened = false;
  AnswerNextDialog([&](QDialog& d) {
    opened = d.windowTitle() == "Characteristics";
    Control<QLineEdit>(d, "edit", 1155)->setText("Typed");  // legend of row 3
    // Another program hides the first graph and removes the second.
    std::ofstream(list + ".new", std::ios::binary)
        << "#KORPLOT\r\n"
        << latin1 << " LAT 0 1 1 1 1\r\nc.s C 1 1 1 1 1\r\n";
    fs::rename(list + ".new", list);
    PressOk(d);
  });
  view->ExecuteCommand(kor::PlotCommand::kCharacteristics);
  ASSERT_TRUE(opened);
  EXPECT_EQ(GraphLinesOf(list),
            (std::vector<std::string>{latin1 + " LAT 0 1 1 1 1", "c.s Typed 1 1 1 1 1"}));
  ASSERT_EQ(view->document().GraphCount(), 2);
  EXPECT_GT(view->document().Graph(0).PointCount(), 0);
}

// OK in Characteristics after the list was removed, or emptied by an editor
// that writes it a moment later: the typed name is applied once, the graphs
// keep their points and styles, the status pane says why nothing was saved,
// and once the list is back the next file check saves the edit onto it.
TEST_F(KorplotShellTest, CharacteristicsOkWhileTheListIsGoneIsSavedWhenItIsBack) {
  struct Case {
    const char* what;
    std::function<void(const std::string& list)> meddle;
    const char* reason;
  };
  const Case cases[] = {
      {"removed", [](const std::string& list) { fs::rename(list, list + ".away"); },
       " is gone (removed or moved); the window keeps the changes until it is back, or Save As "
       "saves them"},
      {"emptied", [](const std::string& list) { fs::resize_file(list, 0); },
       " is empty or no list now; the window keeps the changes until it reads as a list again, "
       "or Save As saves them"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlotProgramShell shell(kor::KorplotProgram());
    const std::string list = File(std::string(c.what) + ".soc");
    const std::string lines = "a.s A 1 1 1 1 1\r\nb.s B 1 1 1 1 1\r\n";
    PlotView* view = OpenListOfCopies(shell, list, {"a.s", "b.s"}, lines);
    ASSERT_NE(view, nullptr);
    kor::GraphListDocument& document = view->document();
    ASSERT_EQ(document.GraphCount(), 2);
    const kor::GraphStyle style = document.Graph(1).Style;
    const int points = document.Graph(0).PointCount();
    ASSERT_GT(points, 0);
    bool opened = false;
    AnswerNextDialog([&](QDialog& d) {
      opened = d.windowTitle() == "Characteristics";
      Control<QLineEdit>(d, "edit", 1153)->setText("Typed");  // legend of row 1
      c.meddle(list);
      PressOk(d);
    });
    view->ExecuteCommand(kor::PlotCommand::kCharacteristics);
    ASSERT_TRUE(opened);
    EXPECT_EQ(shell.frame().PaneText(0).toStdString(), "Not saved: " + list + c.reason);
    ASSERT_EQ(document.GraphCount(), 2);
    EXPECT_EQ(document.Graph(0).GraphicsName, "Typed");
    EXPECT_EQ(document.Graph(0).PointCount(), points);
    EXPECT_EQ(document.Graph(1).PointCount(), points);
    EXPECT_EQ(document.Graph(1).Style.Color, style.Color);
    EXPECT_EQ(view->Picture().content, kor::PlotPicture::Content::kPlot);

    // The list back, with a line another program added meanwhile.
    std::ofstream(list + ".new", std::ios::binary) << "#KORPLOT\r\n"
                                                   << lines << "c.s C 1 1 1 1 1\r\n";
    fs::copy_file(kExampleS, File("c.s"), fs::copy_options::overwrite_existing);
    fs::rename(list + ".new", list);
    fs::remove(list + ".away");
    view->OnFileTimer();
    for (int k = 0; k < 10 && view->saveDue(); ++k) QApplication::processEvents();
    EXPECT_EQ(GraphLinesOf(list), (std::vector<std::string>{"a.s Typed 1 1 1 1 1",
                                                            "b.s B 1 1 1 1 1", "c.s C 1 1 1 1 1"}));
    ASSERT_EQ(document.GraphCount(), 3);
    EXPECT_EQ(document.Graph(0).GraphicsName, "Typed");
  }
}

// A zoom while the list is gone is said, kept in the view and saved when
// the list is back, which takes the saying away.
TEST_F(KorplotShellTest, AZoomWhileTheListIsGoneIsSavedWhenItIsBack) {
  PlotProgramShell shell(kor::KorplotProgram());
  const std::string list = File("l.soc");
  PlotView* view = OpenListOfCopies(shell, list, {"a.s"},
                                    "#Ymin 0\r\n#Ymax 1\r\n#nAFlagY 0\r\na.s A 1 1 1 1 1\r\n");
  ASSERT_NE(view, nullptr);
  fs::rename(list, list + ".away");
  view->ExecuteCommand(kor::PlotCommand::kZoomInY);
  view->FlushSave();
  EXPECT_EQ(shell.frame().PaneText(0).toStdString(),
            "Not saved: " + list +
                " is gone (removed or moved); the window keeps the changes until it is back, or "
                "Save As saves them");
  EXPECT_DOUBLE_EQ(view->state().Ymax, 0.75);
  fs::rename(list + ".away", list);
  view->OnFileTimer();
  for (int k = 0; k < 10 && view->saveDue(); ++k) QApplication::processEvents();
  EXPECT_NE(ReadText(list).find("\r\n#Ymax 0.75\r\n"), std::string::npos);
  EXPECT_DOUBLE_EQ(view->state().Ymax, 0.75);
  // Saved: the pane no longer says otherwise, nor does the window ask.
  EXPECT_EQ(shell.frame().PaneText(0).toStdString(), "");
  EXPECT_FALSE(view->HoldsUnsavedChanges());
}

// OK in Characteristics when the list cannot be written: said, and the view
// goes on showing the typed name after the reload that follows.
TEST_F(KorplotShellTest, CharacteristicsOkThatCannotBeSavedStaysShown) {
  PlotProgramShell shell(kor::KorplotProgram());
  const std::string list = File("l.soc");
  PlotView* view = OpenListOfCopies(shell, list, {"a.s"}, "a.s A 1 1 1 1 1\r\n");
  ASSERT_NE(view, nullptr);
  AnswerNextDialog([&](QDialog& d) {
    Control<QLineEdit>(d, "edit", 1153)->setText("Typed");
    platform::AtomicFileWriter::FailNextCommitForTest();
    PressOk(d);
  });
  view->ExecuteCommand(kor::PlotCommand::kCharacteristics);
  EXPECT_EQ(shell.frame().PaneText(0).toStdString(),
            "Not saved: when write in data file " + list + ": Input/output error");
  EXPECT_EQ(view->document().Graph(0).GraphicsName, "Typed");
  EXPECT_GT(view->document().Graph(0).PointCount(), 0);
  // The next save (here the one the reload asked for) writes it.
  for (int k = 0; k < 10 && view->saveDue(); ++k) QApplication::processEvents();
  EXPECT_EQ(GraphLinesOf(list), (std::vector<std::string>{"a.s Typed 1 1 1 1 1"}));
}

// A note at the end of a key line stays with the key when a zoom writes it.
TEST_F(KorplotShellTest, AKeysNoteStaysAtAZoom) {
  PlotProgramShell shell(kor::KorplotProgram());
  const std::string list = File("l.soc");
  PlotView* view = OpenListOfCopies(
      shell, list, {"a.s"},
      "#nYType 2 ! Y as modulus, agreed with the team\r\n#Ymin 0\r\n#Ymax 1  !  top\r\n"
      "#nAFlagY 0\r\na.s A 1 1 1 1 1\r\n");
  ASSERT_NE(view, nullptr);
  view->ExecuteCommand(kor::PlotCommand::kZoomInY);
  view->FlushSave();
  const std::string saved = ReadText(list);
  EXPECT_NE(saved.find("\r\n#nYType 2 ! Y as modulus, agreed with the team\r\n"), std::string::npos)
      << saved;
  EXPECT_NE(saved.find("\r\n#Ymax 0.75 !  top\r\n"), std::string::npos) << saved;
}

// A graph line only the last form reads (a legend holding a blank,
// unquoted) is shown as that form reads it, and the status pane names it;
// a zoom writes it back as it stands, until its row is edited.
TEST_F(KorplotShellTest, ALineReadInPartIsSaidAndKeptUntilItsRowIsEdited) {
  PlotProgramShell shell(kor::KorplotProgram());
  const std::string list = File("l.soc");
  const std::string partLine = "a.s S21 dB 1 2 1 1 1";
  PlotView* view = OpenListOfCopies(
      shell, list, {"a.s"}, "#nAFlagX 0\r\n#nAFlagY 0\r\na.s A 1 1 1 1 1\r\n" + partLine + "\r\n");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->document().GraphCount(), 2);
  EXPECT_EQ(shell.frame().PaneText(0).toStdString(),
            "List line 5 was read in part: a.s S21 dB 1 2 1 1 1");
  const kor::PlotPicture picture = view->Picture();
  ASSERT_EQ(picture.graphs.size(), 2u);
  EXPECT_EQ(picture.graphs[1].legend, "- a.s - 1 1 1 1");
  view->ExecuteCommand(kor::PlotCommand::kZoomIn);
  view->FlushSave();
  EXPECT_EQ(GraphLinesOf(list), (std::vector<std::string>{"a.s A 1 1 1 1 1", partLine}));

  // The row edited in Characteristics: the line is the row's.
  bool opened = false;
  AnswerNextDialog([&](QDialog& d) {
    opened = d.windowTitle() == "Characteristics";
    Control<QLineEdit>(d, "edit", 1154)->setText("S21_dB");  // legend of row 2
    PressOk(d);
  });
  view->ExecuteCommand(kor::PlotCommand::kCharacteristics);
  ASSERT_TRUE(opened);
  EXPECT_EQ(GraphLinesOf(list),
            (std::vector<std::string>{"a.s A 1 1 1 1 1", "a.s S21_dB 1 1 1 1 1"}));
}

// The grid labels after a zoom on the solver's file: neighbours never read
// alike, and each names its grid line's value to within half a step.
TEST_F(KorplotShellTest, ZoomedGridLabelsTellNeighboursApart) {
  PlotProgramShell shell(kor::KorplotProgram());
  PlotView* view = OpenExample(shell);
  ASSERT_NE(view, nullptr);
  view->ExecuteCommand(kor::PlotCommand::kZoomIn);
  const kor::PlotPicture picture = view->Picture();
  ASSERT_EQ(picture.content, kor::PlotPicture::Content::kPlot);
  platform::ui::test_support::TextRecordingDevice device(QSize(1500, 1200), 96);
  {
    QPainter painter(&device);
    kor::RenderPlot(painter, kor::HimetricMapping(96, 96), picture, QRect(0, 0, 1500, 1200));
  }
  // The eleven labels of an axis share their baseline (X) or their left
  // edge (Y).
  const auto axisLabels = [&](bool alongX) {
    std::map<int, std::vector<const platform::ui::test_support::DrawnText*>> rows;
    for (const auto& text : device.texts())
      rows[static_cast<int>(std::lround(alongX ? text.at.y() : text.at.x()))].push_back(&text);
    std::vector<std::string> labels;
    for (auto& [place, texts] : rows) {
      if (texts.size() != 11) continue;
      std::sort(texts.begin(), texts.end(), [alongX](const auto* a, const auto* b) {
        return alongX ? a->at.x() < b->at.x() : a->at.y() > b->at.y();
      });
      for (const auto* text : texts) labels.push_back(text->text.trimmed().toStdString());
    }
    return labels;
  };
  const kor::PlotState& s = picture.state;
  for (const bool alongX : {true, false}) {
    const std::vector<std::string> labels = axisLabels(alongX);
    ASSERT_EQ(labels.size(), 11u) << (alongX ? "X" : "Y");
    const double low = alongX ? s.Xmin : s.Ymin;
    const double step = ((alongX ? s.Xmax : s.Ymax) - low) / 10;
    for (size_t k = 0; k < labels.size(); ++k) {
      SCOPED_TRACE((alongX ? "X label " : "Y label ") + std::to_string(k) + ": " + labels[k]);
      if (k > 0) {
        EXPECT_NE(labels[k], labels[k - 1]);
      }
      EXPECT_NEAR(std::stod(labels[k]), low + static_cast<double>(k) * step, std::fabs(step) / 2);
    }
  }
}

// The file dialogs of Save As and Add offer KORPLOT's lists and S-matrix
// files.
TEST_F(KorplotShellTest, SaveAsAndAddOfferTheProgramsFiles) {
  PlotProgramShell shell(kor::KorplotProgram());
  PlotView* view = OpenExample(shell);
  ASSERT_NE(view, nullptr);
  QStringList saveFilters, addFilters;
  QString suffix, addTitle;
  const auto answer = [](std::function<void(QFileDialog&)> read) {
    return [read](QWidget* d) {
      auto* files = dynamic_cast<QFileDialog*>(d);
      if (!files) return false;
      read(*files);
      files->reject();
      return true;
    };
  };
  {
    platform::ui::test_support::ModalScript script({answer([&](QFileDialog& d) {
      saveFilters = d.nameFilters();
      suffix = d.defaultSuffix();
    })});
    view->ExecuteCommand(kor::PlotCommand::kSaveAs);
    EXPECT_EQ(script.done(), 1u);
  }
  {
    platform::ui::test_support::ModalScript script({answer([&](QFileDialog& d) {
      addTitle = d.windowTitle();
      addFilters = d.nameFilters();
    })});
    view->ExecuteCommand(kor::PlotCommand::kAddCharacteristics);
    EXPECT_EQ(script.done(), 1u);
  }
  EXPECT_EQ(saveFilters, QStringList{"*.soc"});
  EXPECT_EQ(suffix, "soc");
  EXPECT_EQ(addTitle, "Add *.s characteristics");
  EXPECT_EQ(addFilters, QStringList{"Zalen S-matrix (*.s *.s2p *.s4p *.s6p *.s8p *.tab)"});
}

TEST_F(KorplotShellTest, F1OpensTheAboutBox) {
  PlotProgramShell shell(kor::KorplotProgram());
  ASSERT_TRUE(shell.StartUp(""));
  ASSERT_NE(WaitForPlot(shell), nullptr);
  shell.frame().activateWindow();
  QString caption;
  AnswerNextDialog([&caption](QDialog& d) {
    caption = d.windowTitle();
    d.reject();
  });
  QTest::keyClick(&shell.frame(), Qt::Key_F1);
  EXPECT_EQ(caption, "About  Zalen S-matrix Viewer");
}

// The menus offered: without a document File, View and Help, and in them
// only what needs no document; with one the plot's commands as well.
TEST_F(KorplotShellTest, WithoutADocumentOnlyFileViewAndHelpAreOffered) {
  const auto visibleTexts = [](const QList<QAction*>& actions) {
    QStringList texts;
    for (QAction* action : actions)
      if (action->isVisible() && !action->isSeparator()) texts << action->text();
    return texts;
  };
  PlotProgramShell shell(kor::KorplotProgram());
  platform::ui::MainFrame& frame = shell.frame();
  EXPECT_EQ(visibleTexts(frame.menuBar()->actions()), (QStringList{"&File", "&View", "&Help"}));
  const QStringList file = visibleTexts(frame.fileMenu()->actions());
  for (const char* documentCommand : {"&Close", "&Save\tCtrl+S", "&Print...\tCtrl+P"})
    EXPECT_FALSE(file.contains(documentCommand)) << documentCommand << file.join("|").toStdString();
  EXPECT_TRUE(file.contains(frame.actions().fileOpen->text()));
  EXPECT_TRUE(file.contains(frame.actions().exit->text()));
  const QStringList view = visibleTexts(frame.viewMenu()->actions());
  EXPECT_EQ(view.size(), 2) << view.join("|").toStdString();  // tool bar, status bar

  PlotView* plot = OpenExample(shell);
  ASSERT_NE(plot, nullptr);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const QStringList bar = visibleTexts(frame.menuBar()->actions());
  EXPECT_TRUE(bar.contains("&Edit")) << bar.join("|").toStdString();
  EXPECT_TRUE(bar.contains("&Config"));
  EXPECT_TRUE(visibleTexts(frame.fileMenu()->actions()).contains("&Print...\tCtrl+P"));

  frame.mdiArea()->closeAllSubWindows();
  // The closed windows end as the event loop would end them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(visibleTexts(frame.menuBar()->actions()), (QStringList{"&File", "&View", "&Help"}));
}

TEST_F(KorplotShellTest, AnEmptyRecentListGivesANewDocument) {
  PlotProgramShell shell(kor::KorplotProgram());
  ASSERT_TRUE(shell.StartUp(""));
  ASSERT_EQ(shell.frame().Documents().size(), 1u);
  EXPECT_EQ(shell.frame().ActiveDocument()->Title(), "KORGRO1");
  PlotView* view = WaitForPlot(shell);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->document().ErrorText(), "number of graphic = 0");
  EXPECT_EQ(view->Picture().content, kor::PlotPicture::Content::kError);
}

// The whole window on a real X server (the test is run under xvfb-run by
// its own CTest entry, which sets KOR_XVFB_SCREENSHOT).
TEST(KorplotWindow, ScreenshotUnderX) {
  if (!std::getenv("KOR_XVFB_SCREENSHOT") || !std::getenv("DISPLAY"))
    GTEST_SKIP() << "run by the screenshot entry under xvfb-run";
  const std::string folder = TestScratch() + "/korplot_xvfb";
  fs::remove_all(folder);
  fs::create_directories(folder + "/files");
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  static int argc = 1;
  static char name[] = "KORPLOT";
  static char* argv[] = {name, nullptr};
  const std::unique_ptr<QApplication> application = platform::ui::CreateApplication(argc, argv);
  {
    platform::ui::QtSettingsStore profile(folder + "/config/KOR Zedud/KORPLOT.ini");
    profile.WriteString("#KORGROTS", "#INIWND", "0 1200 0 860");
  }
  const std::string s = folder + "/files/waveguide_two_ports.s";
  fs::copy_file(kExampleS, s, fs::copy_options::overwrite_existing);
  // A list of four graphs, one of them failing with its reason, one (S22:
  // the run excites port 1 only) never computed.
  const std::string list = folder + "/files/filter.soc";
  {
    std::ofstream out(list, std::ios::binary);
    out << "#KORPLOT\r\nwaveguide_two_ports.s \"Reflection at port 1\" 1 1 1 1 1\r\n"
           "waveguide_two_ports.s \"Transmission from port 1 to port 2\" 1 2 1 1 1\r\n"
           "missing.s Missing 1 1 1 1 1\r\n"
           "waveguide_two_ports.s Reflection_at_port_2 1 2 1 2 1\r\n";
  }
  const std::complex<double> s22 = FileEntry(2, 2);
  ASSERT_EQ(s22.real(), 3.4028234663852886e38);
  ASSERT_EQ(s22.imag(), 3.4028234663852886e38);
  PlotProgramShell shell(kor::KorplotProgram());
  ASSERT_TRUE(shell.StartUp(list));
  PlotView* view = WaitForPlot(shell);
  ASSERT_NE(view, nullptr);
  // Let the window manager-less server settle the last paints.
  for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  fs::create_directories(KOR_SCREENSHOT_DIR);
  const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
  ASSERT_FALSE(screen.isNull());
  EXPECT_TRUE(screen.save(KOR_SCREENSHOT_DIR "/korplot_window_xvfb.png"));
  // S22 draws no point and its legend says why; the computed graphs keep
  // the Y range (VSWRs of at least 1, where S22 gave -1).
  const kor::PlotPicture picture = view->Picture();
  ASSERT_EQ(picture.content, kor::PlotPicture::Content::kPlot);
  ASSERT_EQ(picture.graphs.size(), 4u);
  EXPECT_EQ(picture.graphs[3].legend, "- Reflection_at_port_2 - 2 1 2 1 - not computed");
  EXPECT_TRUE(picture.drawn[3].empty());
  EXPECT_EQ(picture.drawn[0].size(), 1u);
  EXPECT_EQ(picture.graphs[0].legend, "- Reflection at port 1 - 1 1 1 1");
  EXPECT_GT(picture.state.Ymin, 0.0);
  const kor::HimetricMapping unscrolled(view->logicalDpiX(), view->logicalDpiY());
  EXPECT_GE(view->horizontalScrollBar()->maximum() + view->viewport()->width(),
            unscrolled.PixelsX(kor::PictureExtent(view->Picture()).width()));
  view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
  for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
      KOR_SCREENSHOT_DIR "/korplot_window_xvfb_scrolled.png"));
  shell.frame().close();
}

}  // namespace
