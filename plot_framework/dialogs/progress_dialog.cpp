/*
 * Shows a modal dialog that polls a shared CalculationProgress every 100 ms with a QTimer. Each
 * tick either closes the dialog once busy is cleared, or copies the texts ReadProgress formats
 * into read-only fields and two 0 to 100 bars. Elapsed time comes from a replaceable seconds
 * clock, so tests can fix it. "Hide" and Esc both go through reject, which does nothing while
 * busy, so the timer's done(0) is the normal way out. The Stop button exists only when the
 * progress carries a stop flag. RunProgressDialog skips the dialog altogether when the work has
 * already ended.
 */
#include "plot_framework/dialogs/progress_dialog.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <chrono>

#include "platform/ui/dialog_controls.h"

namespace kor {

namespace {
constexpr int kPollMilliseconds = 100;

QProgressBar* MakeBar(QWidget* parent, int id) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(QString("progress%1").arg(id));
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

QLineEdit* MakeReadOnly(QWidget* parent, int id) {
  QLineEdit* edit = MakeEdit(parent, id);
  edit->setReadOnly(true);
  return edit;
}
}  // namespace

// Gives whole seconds since the system clock's epoch. ReadProgress turns them into elapsed time
// against progress.startSeconds.
int64_t WallClockSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

CThreadCalcDirPat::CThreadCalcDirPat(CalculationProgress& progress, QWidget* parent)
    : QDialog(parent), progress_(progress) {
  setWindowTitle("PLEASE WAIT : Calculate data for draw directional pattern");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  patternNumber_ = MakeReadOnly(this, 1014);
  patternCount_ = MakeReadOnly(this, 1015);
  emitterCount_ = MakeReadOnly(this, 1017);
  currentPercent_ = MakeReadOnly(this, 1011);
  totalPercent_ = MakeReadOnly(this, 1012);
  elapsed_ = MakeReadOnly(this, 1013);
  currentBar_ = MakeBar(this, 1020);
  totalBar_ = MakeBar(this, 1021);
  form->addRow("Directional Pattern", patternNumber_);
  form->addRow("Number of Directional Pattern", patternCount_);
  form->addRow("Number of emitters", emitterCount_);
  form->addRow(currentPercent_, currentBar_);
  form->addRow("Already calculate:", totalPercent_);
  form->addRow(QString(), totalBar_);
  form->addRow("Elaps. Time:", elapsed_);
  layout->addLayout(form);
  auto* hide = new QPushButton("Hide", this);
  hide->setObjectName("button2");
  connect(hide, &QPushButton::clicked, this, &CThreadCalcDirPat::reject);
  layout->addWidget(hide);
  if (progress_.stopFlag) {
    // Stopping ends the reload at its next point; the display closes when
    // the worker has ended, as after a finished reload.
    QPushButton* stop = MakeButton(this, "Stop", 1022, [this] {
      progress_.stopFlag->store(1);
      if (auto* button = findChild<QPushButton*>("button1022")) {
        button->setEnabled(false);
        button->setText("Stopping ...");
      }
    });
    layout->addWidget(stop);
  }
  // These are the values shown until the first poll that yields texts: graph 1 of 1, with 0
  // emitters.
  SetNumber(patternNumber_, 1);
  SetNumber(patternCount_, 1);
  SetNumber(emitterCount_, 0);
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &CThreadCalcDirPat::OnTimer);
  timer_->start(kPollMilliseconds);
}

void CThreadCalcDirPat::OnTimer() {
  // Busy is checked before reading, so the poll after the work ends closes the dialog without
  // updating the fields.
  if (!progress_.busy.load()) {
    timer_->stop();
    done(0);
    return;
  }
  const std::optional<ProgressTexts> texts = ReadProgress(progress_, clock_());
  // When there is nothing to show, the fields keep their last values.
  if (!texts) return;
  currentPercent_->setText(ToQt(texts->currentPercent));
  totalPercent_->setText(ToQt(texts->totalPercent));
  SetNumber(patternNumber_, texts->patternNumber);
  SetNumber(patternCount_, texts->patternCount);
  SetNumber(emitterCount_, texts->emitterCount);
  elapsed_->setText(ToQt(texts->elapsed));
  currentBar_->setValue(texts->currentBar);
  totalBar_->setValue(texts->totalBar);
}

void CThreadCalcDirPat::reject() {
  // While busy the call returns without closing, so neither "Hide" nor Esc hides the dialog.
  if (progress_.busy.load()) return;
  QDialog::reject();
}

void RunProgressDialog(QWidget* parent, CalculationProgress& progress) {
  // A reload that ended before the display shows needs no display.
  if (!progress.busy.load()) return;
  CThreadCalcDirPat dialog(progress, parent);
  dialog.exec();
}

}  // namespace kor
