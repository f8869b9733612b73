#pragma once
// CColorLevelDlg: the modeless "Value for color level" dialog: the field
// value of each of the 20 colour levels beside its colour, level 19 on
// top. It paints from the view's live colour table and resolution flag;
// the view writes the values after every build. OK, Cancel and Close tell
// the view (through the event queue), which closes the window.

#include <QDialog>
#include <QLineEdit>
#include <array>
#include <functional>

#include "field_viewer/control/color_ramps.h"

namespace kor {

class CColorLevelDlg : public QDialog {
 public:
  // colours and resolution are the view's and outlive the dialog; ended
  // gets 1 for OK and 2 for Cancel or Close.
  CColorLevelDlg(const LevelColors& colours, const int& resolution, std::function<void(int)> ended,
                 QWidget* parent = nullptr);

  void SetLevelValues(const std::array<double, kLevelCount>& values);
  const std::array<double, kLevelCount>& LevelValues() const { return values_; }
  // The edit of level k.
  QLineEdit* levelEdit(int k) const { return edits_[k]; }

  void accept() override;
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Ended(int how);

  const LevelColors& colours_;
  const int& resolution_;
  std::function<void(int)> ended_;
  std::array<double, kLevelCount> values_{};
  std::array<QLineEdit*, kLevelCount> edits_{};
};

}  // namespace kor
