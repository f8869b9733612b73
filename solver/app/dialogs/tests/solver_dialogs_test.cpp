// Dialog 103 and the "Sound Effects" sheet driven as a user would, offscreen:
// keys and clicks on the modal dialog, then the services and the INI file.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <cstdio>
#include <functional>
#include <vector>

#include "foundation/services/solver_services.h"
#include "platform/ini_file_settings_store.h"
#include "platform/ini_settings.h"
#include "platform/ui/qt_settings_store.h"
#include "platform/ui/test_support/modal_script.h"
#include "platform/ui/test_support/offscreen_test_app.h"
#include "solver/app/dialogs/melody_page.h"
#include "solver/app/dialogs/output_format_dialog.h"
#include "solver/app/dialogs/sound_effects_sheet.h"
#include "solver/app/format_sound_settings.h"
#include "solver/app/solver_startup.h"

using namespace kor;
using namespace kor::app;
using platform::ui::test_support::ModalScript;

namespace {

// Both the Qt store and the direct INI reader use this profile name. SetUp deletes its file, so
// each test starts without stored settings.
const char* kProfile = "Solvixar_X";

// The lookup is by object name "edit<id>" and gives null when there is no such edit. Most callers
// dereference the result at once.
QLineEdit* Edit(QWidget* dialog, int id) {
  return dialog->findChild<QLineEdit*>(QString("edit%1").arg(id));
}
// Format edits in the dialog's order.
constexpr int kFormatEdits[6] = {1019, 1021, 1020, 1022, 1023, 1024};

// Only a key press is sent, synchronously. QDialog answers Escape in its key handler by calling
// reject(), which is enough to close or re-show the dialog.
void PressEscape(QWidget* dialog) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(dialog, &press);
}

// This reads the file on disk without going through Qt, so the test sees exactly what was written.
// "(absent)" keeps a missing key apart from a key stored with an empty value.
std::string StoredValue(const char* name) {
  return platform::ReadIniValue(platform::SettingsFilePath(kProfile), "Solvix_H Config", name)
      .value_or("(absent)");
}

class SolverDialogs : public testing::Test {
 protected:
  // The order matters: the application must exist before any widget, the services go back to their
  // defaults, and only then is the old settings file removed.
  void SetUp() override {
    platform::ui::test_support::EnsureOffscreenTestApplication();
    ResetServicesForTest();
    std::remove(platform::SettingsFilePath(kProfile).c_str());
  }
  // Resetting again keeps one test's formats and melodies from reaching the next test in the same
  // process.
  void TearDown() override { ResetServicesForTest(); }

  // This saves through the same Qt store the program uses, with sound flag 1.
  void Save() {
    platform::ui::QtSettingsStore store(platform::ui::QtSettingsStore::ProfilePath(kProfile));
    SaveFormatAndSoundSettings(store, kSolverConfigSection, 1);
  }
  // Messages are collected rather than shown in boxes, so a test can count them and see their
  // text.
  MessageFunction Record() {
    return [this](const QString& text) { messages_.push_back(text.toStdString()); };
  }
  std::vector<std::string> messages_;
};

// Only dT is changed, so the other five edits must show the defaults, the last of which is empty.
// Each edit's parent is the group box whose title is checked.
TEST_F(SolverDialogs, FormatDialogShowsTheCurrentFormatsInItsGroups) {
  SetFormatdT("%12.10e");
  OutputFormatDialog dialog;
  dialog.SetTexts(CurrentOutputFormats());
  EXPECT_EQ(dialog.windowTitle(), "Set format for output data file");
  const char* expected[6] = {"%9d", "%12.10e", "%4d", "%15.7g", "%15.7g", ""};
  const char* groups[6] = {"Time discret - int", "Current time - double", "Block - int",
                           "Falling - double",   "Scattering - double",   "Field"};
  for (int i = 0; i < 6; ++i) {
    QLineEdit* edit = Edit(&dialog, kFormatEdits[i]);
    ASSERT_NE(edit, nullptr) << kFormatEdits[i];
    EXPECT_EQ(edit->text().toStdString(), expected[i]);
    EXPECT_EQ(edit->parentWidget()->property("title").toString().toStdString(), groups[i]);
  }
  EXPECT_EQ(dialog.findChild<QPushButton*>("button2")->text(), "Set default");
}

// Esc and the close button mean "Set default": the entered formats are
// applied and saved, then all six are reset and the dialog comes again with
// the defaults; OK ends.
TEST_F(SolverDialogs, EscapeShowsTheFormatDialogAgainWithTheDefaults) {
  SetFormatnB("%2d");
  std::vector<std::string> secondShowing;
  // Each function handles the next modal showing in turn, and script.done() counts how many ran.
  ModalScript script({[&](QWidget* d) {
                        EXPECT_EQ(Edit(d, 1020)->text(), "%2d");
                        Edit(d, 1019)->setText("%7d");
                        PressEscape(d);
                        return true;
                      },
                      [&](QWidget* d) {
                        Edit(d, 1021)->setText("%14.6e");
                        d->close();  // what the close button does
                        return true;
                      },
                      [&](QWidget* d) {
                        // The third showing reads back all six edits, proving the reset, and then
                        // ends the loop with OK (button1).
                        for (int id : kFormatEdits)
                          secondShowing.push_back(Edit(d, id)->text().toStdString());
                        d->findChild<QPushButton*>("button1")->click();
                        return true;
                      }});
  std::vector<std::string> savednT;
  RunOutputFormatDialog(
      nullptr,
      [&] {
        savednT.push_back(GetFormatnT());
        Save();
      },
      Record());
  EXPECT_EQ(script.done(), 3u);
  // The save count traces three showings. First, Esc applies the typed %7d and saves it. Then the
  // reset restores %9d, so the close saves %9d. Finally OK saves %9d again.
  EXPECT_EQ(savednT, (std::vector<std::string>{"%7d", "%9d", "%9d"}));
  EXPECT_EQ(secondShowing,
            (std::vector<std::string>{"%9d", "%15.7g", "%4d", "%15.7g", "%15.7g", ""}));
  EXPECT_TRUE(messages_.empty());
  // The final file holds the defaults, including nB %4d, not the %2d set before the dialog opened.
  EXPECT_EQ(StoredValue("OutputFormatnT"), "%9d");
  EXPECT_EQ(StoredValue("OutputFormatnB"), "%4d");
}

// The program closing its dialogs (the end of a run) cancels: the entered
// formats are not applied, nothing is saved or reset, the dialog does not
// come again.
TEST_F(SolverDialogs, ProgramCancelOfTheFormatDialogChangesNothing) {
  SetFormatdInp("%15.3e");
  SetFormatdOut("%15.9g");
  Save();
  ModalScript script({[&](QWidget* d) {
    Edit(d, 1019)->setText("%7d");
    // Calling reject() directly stands for the program closing the dialog at the end of a run.
    // Unlike the Esc above, it saves nothing and drops the typed %7d.
    static_cast<QDialog*>(d)->reject();
    return true;
  }});
  int saves = 0;
  RunOutputFormatDialog(
      nullptr, [&] { ++saves; }, Record());
  EXPECT_EQ(script.done(), 1u);
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(GetFormatnT(), "%9d");
  EXPECT_EQ(GetFormatdInp(), "%15.3e");
  EXPECT_EQ(StoredValue("OutputFormatdInp"), "%15.3e");
  EXPECT_EQ(StoredValue("OutputFormatdOut"), "%15.9g");
}

// Several edits are invalid, yet the message comes only once. The invalid ones are stored as
// defaults, the valid %12.10e is kept, and the emptied field format is stored as an empty value,
// not as absent.
TEST_F(SolverDialogs, OkWithInvalidFormatsShowsTheMessageOnceAndStoresDefaults) {
  ModalScript script({[&](QWidget* d) {
    Edit(d, 1019)->setText("%9d%9d");
    Edit(d, 1021)->setText("%12.10e");
    Edit(d, 1022)->setText("%123.1f");
    Edit(d, 1024)->setText("");
    d->findChild<QPushButton*>("button1")->click();
    return true;
  }});
  RunOutputFormatDialog(
      nullptr, [&] { Save(); }, Record());
  EXPECT_EQ(script.done(), 1u);
  EXPECT_EQ(messages_, std::vector<std::string>{kInvalidFormatMessage});
  EXPECT_EQ(StoredValue("OutputFormatnT"), "%9d");
  EXPECT_EQ(StoredValue("OutputFormatdT"), "%12.10e");
  EXPECT_EQ(StoredValue("OutputFormatdInp"), "%15.7g");
  EXPECT_EQ(StoredValue("OutputFormatdOutField"), "");
}

// A fresh sheet filled from CurrentMelodies shows the default melodies: the step page checks note
// 0 with length 20, and the final page has length 100.
TEST_F(SolverDialogs, MelodyPageControlsAndValues) {
  SoundEffectsSheet sheet(nullptr, Record());
  sheet.SetValues(CurrentMelodies());
  EXPECT_EQ(sheet.windowTitle(), "Sound Effects");
  ASSERT_EQ(sheet.Tabs()->count(), 2);
  EXPECT_EQ(sheet.Tabs()->tabText(0), "Melody");
  EXPECT_EQ(sheet.Tabs()->tabText(1), "Melody");
  EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
  MelodyPage* page = sheet.StepPage();
  // First group: C 1023, C# 1026 ... B 1036, End 1121; the last group ends at 1264.
  const std::pair<int, const char*> controls[] = {{1023, "C"},   {1026, "C#"}, {1036, "B"},
                                                  {1121, "End"}, {1122, "C"},  {1134, "End"},
                                                  {1264, "End"}};
  // The first group's ids are not contiguous (C 1023, C# 1026 ... B 1036, End 1121). From 1122 on,
  // each group takes 13 consecutive ids, 12 notes plus End, so the twelfth group runs from 1252 to
  // 1264.
  for (const auto& [id, text] : controls) {
    auto* radio = page->findChild<QRadioButton*>(QString("radio%1").arg(id));
    ASSERT_NE(radio, nullptr) << id;
    EXPECT_EQ(radio->text().toStdString(), text) << id;
  }
  // This checks 12 groups of 13 radios each, 156 in all.
  EXPECT_EQ(page->findChildren<QRadioButton*>().size(), 12 * 13);
  EXPECT_TRUE(page->findChild<QRadioButton*>("radio1023")->isChecked());  // note 0
  EXPECT_FALSE(page->findChild<QRadioButton*>("radio1264")->isChecked());
  EXPECT_EQ(Edit(page, 1022)->text(), "20");
  auto description = sheet.FinalPage()->Values();
  ASSERT_TRUE(description.has_value());
  EXPECT_EQ(description->description, "All finish calculation");
  EXPECT_EQ(description->noteLength, 100);
}

// The page refuses a length outside 1 to 60000 before the sheet closes;
// OK with a valid change stores the melodies and saves them.
TEST_F(SolverDialogs, MelodyPageRefusesLengthsOutsideTheRangeAndOkStores) {
  std::vector<bool> stillOpen;
  ModalScript script({[&](QWidget* d) {
    auto* sheet = static_cast<SoundEffectsSheet*>(d);
    auto ok = [&] { d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); };
    // A length of 0 on the final page makes OK refuse. The sheet stays visible and switches to the
    // final page, at tab index 1.
    Edit(sheet->FinalPage(), 1022)->setText("0");
    ok();
    stillOpen.push_back(d->isVisible());
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 1);
    Edit(sheet->FinalPage(), 1022)->setText("60001");
    ok();
    stillOpen.push_back(d->isVisible());
    Edit(sheet->FinalPage(), 1022)->setText("60000");
    Edit(sheet->StepPage(), 1022)->setText("45");
    // Step melody: A, B, then End in the third group.
    sheet->StepPage()->findChild<QRadioButton*>("radio1034")->setChecked(true);
    sheet->StepPage()
        ->findChild<QRadioButton*>(QString("radio%1").arg(1122 + 11))
        ->setChecked(true);
    sheet->StepPage()
        ->findChild<QRadioButton*>(QString("radio%1").arg(1122 + 13 + 12))
        ->setChecked(true);
    ok();
    return true;
  }});
  int saves = 0;
  RunMelodyDialog(
      nullptr,
      [&] {
        ++saves;
        Save();
      },
      Record());
  EXPECT_EQ(script.done(), 1u);
  EXPECT_EQ(stillOpen, (std::vector<bool>{true, true}));
  EXPECT_EQ(messages_, (std::vector<std::string>{kNoteLengthMessage, kNoteLengthMessage}));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(GetStepMelodyInterval(), 45);
  EXPECT_EQ(GetFinalMelodyInterval(), 60000);
  const std::vector<int> step = GetMelodyRecord(0);
  // The record starts with the negated length (-45), then a frequency for each chosen note (440
  // for A, 494 for B), and 0 where End stands.
  EXPECT_EQ(std::vector<int>(step.begin(), step.begin() + 4), (std::vector<int>{-45, 440, 494, 0}));
  // The 27 numbers are the flag 1, the step and final lengths (45 and 60000), then 12 step-melody
  // choices and 12 final-melody choices. The step melody starts 9, 11, 12 for A, B and End; its
  // other groups keep their defaults 3 to 11.
  EXPECT_EQ(StoredValue("SoundEffectsFlag"),
            "1 45 60000 9 11 12 3 4 5 6 7 8 9 10 11 11 10 9 8 7 6 5 4 3 2 1 0");
}

// Esc on the sheet cancels: the length 999 is not applied, the save callback never runs, and the
// step length stays at its default 20.
TEST_F(SolverDialogs, CancelLeavesTheMelodiesAndTheSettings) {
  ModalScript script({[&](QWidget* d) {
    Edit(static_cast<SoundEffectsSheet*>(d)->StepPage(), 1022)->setText("999");
    PressEscape(d);
    return true;
  }});
  int saves = 0;
  RunMelodyDialog(
      nullptr, [&] { ++saves; }, Record());
  EXPECT_EQ(script.done(), 1u);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(GetStepMelodyInterval(), 20);
}

// What the window program saves, the batch program reads: 27 numbers.
TEST_F(SolverDialogs, SoundEffectsFlagRoundTripsThroughTheIniFile) {
  // The string starts with flag 0, then lengths 7 and 60000. ApplySoundEffectsFlag must accept it
  // and set flag to 0.
  const std::string stored = "0 7 60000 4 7 12 3 4 5 6 7 8 9 10 11 2 2 2 2 2 2 2 2 2 2 2 2";
  int flag = 1;
  ASSERT_TRUE(ApplySoundEffectsFlag(stored, flag));
  SetFormatdOutField(" %+.3e ");  // a value QSettings must quote: blanks at its ends
  {
    platform::ui::QtSettingsStore store(platform::ui::QtSettingsStore::ProfilePath(kProfile));
    SaveFormatAndSoundSettings(store, kSolverConfigSection, flag);
  }
  // After the reset, the services hold only what loading puts back. The first load goes through
  // the plain INI reader, the second through the Qt store, and the quoted blanks must survive
  // both.
  ResetServicesForTest();
  const platform::IniFileSettingsStore file(platform::SettingsFilePath(kProfile));
  int read = 1;
  LoadFormatAndSoundSettings(file, kSolverConfigSection, read);
  EXPECT_EQ(read, 0);
  EXPECT_EQ(FormatSoundEffectsFlag(read), stored);
  EXPECT_EQ(GetFormatdOutField(), " %+.3e ");

  ResetServicesForTest();
  platform::ui::QtSettingsStore again(platform::ui::QtSettingsStore::ProfilePath(kProfile));
  read = 1;
  LoadFormatAndSoundSettings(again, kSolverConfigSection, read);
  EXPECT_EQ(FormatSoundEffectsFlag(read), stored);
  EXPECT_EQ(GetFormatdOutField(), " %+.3e ");
}

}  // namespace
