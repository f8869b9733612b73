#pragma once
// Page 104 "Melody" of the "Sound Effects" sheet: the description, the note
// length ("Interval ms") and twelve "Note" groups of 13 choices, C to B and
// "End".

#include <QWidget>
#include <array>
#include <optional>

#include "solver/app/melody_sheet_values.h"

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;

namespace kor::app {

class MelodyPage : public QWidget {
 public:
  explicit MelodyPage(QWidget* parent = nullptr);
  void SetValues(const MelodyPageValues& values);
  // The values with the note length typed; nullopt when that length is not
  // an integer within 1 to 60000.
  std::optional<MelodyPageValues> Values() const;
  QLineEdit* NoteLengthEdit() const { return noteLength_; }

 private:
  QPlainTextEdit* description_ = nullptr;
  QLineEdit* noteLength_ = nullptr;
  std::array<QButtonGroup*, kMelodyNotes> notes_{};
};

}  // namespace kor::app
