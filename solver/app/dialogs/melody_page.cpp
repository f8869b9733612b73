/*
 * Builds one melody page: a disabled description, a note-length edit and one radio group per note,
 * each holding the twelve notes and End. Each radio button's id in its group is its choice index,
 * so SetValues and Values move between MelodyPageValues and the widgets by that index alone.
 * Object names carry the control ids.
 */
#include "solver/app/dialogs/melody_page.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kor::app {

namespace {

constexpr std::array<const char*, kMelodyNotes + 1> kNoteNames = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B", "End"};

// Control ids: the first group C 1023, C# to B 1026-1036, End 1121; group
// i >= 1 from 1122 + 13 (i - 1) on, in the order of the choices.
int ChoiceControl(int group, int choice) {
  // For example, group 0 choice 1 (C#) is 1026 and choice 11 (B) is 1036; group 2 choice 0 is 1122
  // + 13 = 1135.
  if (group == 0) {
    if (choice == 0) return 1023;
    return choice == kEndNote ? 1121 : 1025 + choice;
  }
  return 1122 + 13 * (group - 1) + choice;
}

}  // namespace

MelodyPage::MelodyPage(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Melody");
  description_ = new QPlainTextEdit(this);
  description_->setObjectName("edit1024");
  description_->setEnabled(false);
  description_->setMaximumHeight(48);

  auto* interval = new QGroupBox("Interval ms", this);
  noteLength_ = new QLineEdit(interval);
  noteLength_->setObjectName("edit1022");
  (new QVBoxLayout(interval))->addWidget(noteLength_);

  auto* groups = new QGridLayout;
  for (int g = 0; g < kMelodyNotes; ++g) {
    auto* box = new QGroupBox("Note", this);
    auto* column = new QVBoxLayout(box);
    notes_[g] = new QButtonGroup(box);
    for (int c = 0; c <= kEndNote; ++c) {
      auto* choice = new QRadioButton(kNoteNames[c], box);
      choice->setObjectName(QString("radio%1").arg(ChoiceControl(g, c)));
      notes_[g]->addButton(choice, c);
      column->addWidget(choice);
    }
    groups->addWidget(box, 0, g);
  }

  auto* top = new QGridLayout;
  top->addWidget(description_, 0, 0);
  top->addWidget(interval, 0, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(groups);
}

void MelodyPage::SetValues(const MelodyPageValues& values) {
  description_->setPlainText(QString::fromStdString(values.description));
  noteLength_->setText(QString::number(values.noteLength));
  for (int g = 0; g < kMelodyNotes; ++g) {
    int note = values.notes[g];
    // A note outside 0 to kEndNote selects End, so button() always finds a button.
    if (note < 0 || note > kEndNote) note = kEndNote;
    notes_[g]->button(note)->setChecked(true);
  }
}

std::optional<MelodyPageValues> MelodyPage::Values() const {
  // An unreadable note length makes the whole page invalid, and the notes are then not read.
  std::optional<int> length = ParseNoteLength(noteLength_->text().toStdString());
  if (!length) return std::nullopt;
  MelodyPageValues values;
  values.description = description_->toPlainText().toStdString();
  values.noteLength = *length;
  for (int g = 0; g < kMelodyNotes; ++g) {
    const int checked = notes_[g]->checkedId();
    // A group with nothing checked reads as End.
    values.notes[g] = checked < 0 ? kEndNote : checked;
  }
  return values;
}

}  // namespace kor::app
