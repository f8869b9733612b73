/*
 * Builds the Sound Effects sheet of two melody pages and the Qt side of the melody command.
 * SetValues fills both pages, and accept checks both pages before closing, keeping the result in
 * accepted_. QtMelodySheetUi shows a fresh sheet on each Show and copies the values back only when
 * the sheet was accepted; RunMelodyCommand drives it.
 */
#include "solver/app/dialogs/sound_effects_sheet.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "solver/app/dialogs/melody_page.h"

namespace kor::app {

namespace {

class QtMelodySheetUi : public MelodySheetUi {
 public:
  QtMelodySheetUi(QWidget* parent, MessageFunction showMessage)
      : parent_(parent), showMessage_(std::move(showMessage)) {}
  bool Show(MelodySheetValues& values) override {
    SoundEffectsSheet sheet(parent_, showMessage_);
    sheet.SetValues(values);
    if (sheet.exec() != QDialog::Accepted) return false;
    values = sheet.Values();
    return true;
  }

 private:
  QWidget* parent_;
  MessageFunction showMessage_;
};

}  // namespace

SoundEffectsSheet::SoundEffectsSheet(QWidget* parent, MessageFunction showMessage)
    : QDialog(parent), showMessage_(std::move(showMessage)) {
  setObjectName("soundEffects");
  setWindowTitle("Sound Effects");
  tabs_ = new QTabWidget(this);
  step_ = new MelodyPage(tabs_);
  final_ = new MelodyPage(tabs_);
  tabs_->addTab(step_, "Melody");
  // Both tabs are titled Melody; the first holds values.step and the second values.final.
  tabs_->addTab(final_, "Melody");
  tabs_->setCurrentIndex(0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &SoundEffectsSheet::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
}

void SoundEffectsSheet::SetValues(const MelodySheetValues& values) {
  step_->SetValues(values.step);
  final_->SetValues(values.final);
}

void SoundEffectsSheet::accept() {
  MelodySheetValues values;
  // Pages are checked in order, step first. The first page with a bad note length is brought to
  // the front with its edit selected and the message shown. The sheet then stays open and nothing
  // is stored.
  for (auto [page, target] : {std::pair{step_, &values.step}, std::pair{final_, &values.final}}) {
    std::optional<MelodyPageValues> pageValues = page->Values();
    if (!pageValues) {
      tabs_->setCurrentWidget(page);
      page->NoteLengthEdit()->setFocus();
      page->NoteLengthEdit()->selectAll();
      showMessage_(kNoteLengthMessage);
      return;
    }
    *target = *pageValues;
  }
  accepted_ = values;
  QDialog::accept();
}

void RunMelodyDialog(QWidget* parent, const std::function<void()>& save,
                     const MessageFunction& showMessage) {
  // An empty showMessage falls back to a message box over parent.
  QtMelodySheetUi ui(parent, showMessage ? showMessage : MessageBoxFunction(parent));
  RunMelodyCommand(ui, save);
}

}  // namespace kor::app
