#pragma once
// The sheet "Sound Effects": two "Melody" pages, the step melody (played
// after each step) and the final melody (after the last step), with OK and
// Cancel. OK closes only when both pages hold a note length within 1 to
// 60000 ms; otherwise the page with the wrong length is shown with the
// message.

#include <QDialog>
#include <functional>

#include "solver/app/dialogs/output_format_dialog.h"
#include "solver/app/melody_sheet_values.h"

class QTabWidget;

namespace kor::app {

class MelodyPage;

class SoundEffectsSheet : public QDialog {
 public:
  SoundEffectsSheet(QWidget* parent, MessageFunction showMessage);
  void SetValues(const MelodySheetValues& values);
  // Valid after the sheet was accepted.
  MelodySheetValues Values() const { return accepted_; }
  MelodyPage* StepPage() const { return step_; }
  MelodyPage* FinalPage() const { return final_; }
  QTabWidget* Tabs() const { return tabs_; }

  void accept() override;

 private:
  QTabWidget* tabs_ = nullptr;
  MelodyPage* step_ = nullptr;
  MelodyPage* final_ = nullptr;
  MessageFunction showMessage_;
  MelodySheetValues accepted_;
};

// The command "Melody": the sheet, and on OK the melodies stored and saved
// (see RunMelodyCommand).
void RunMelodyDialog(QWidget* parent, const std::function<void()>& save,
                     const MessageFunction& showMessage = {});

}  // namespace kor::app
