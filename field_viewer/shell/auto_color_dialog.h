#pragma once
// CKorASetColor: the "Auto color" dialog. Two columns of 20 levels choose a
// start and an end level; their colours can be changed, and the ramps fill
// the levels between them. OK copies the working colours to the caller's
// table, Cancel leaves it.

#include <QButtonGroup>
#include <QDialog>

#include "field_viewer/control/color_ramps.h"

namespace kor {

class CKorASetColor : public QDialog {
 public:
  explicit CKorASetColor(QWidget* parent = nullptr);

  // Runs the dialog on table (0: no table, nothing shown); the dialog's
  // result otherwise.
  int ShowModal(LevelColors* table);
  // The same without the modal run, for a test that works the dialog.
  bool Begin(LevelColors* table);

  // The colour dialog on level index (nothing outside 0..19).
  void ChangeLevelColor(int index);
  const LevelColors& WorkingColors() const { return working_; }
  QButtonGroup* startLevel() const { return start_; }
  QButtonGroup* endLevel() const { return end_; }

  void accept() override;

 private:
  void Ramp(int which);

  QButtonGroup* start_;
  QButtonGroup* end_;
  LevelColors* table_ = nullptr;
  LevelColors working_{};
};

}  // namespace kor
