#pragma once
// CKORDialogPlace: the "Place" page of the "Parameters" sheet: the window
// of the grid, the axes, their colour and font.

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

#include "field_viewer/control/sheet_pages.h"

namespace kor {

class CKORDialogPlace : public QWidget {
 public:
  explicit CKORDialogPlace(QWidget* parent = nullptr);
  void Load(const PlacePage& page);
  // False with the message when an edit holds no number.
  bool Store(PlacePage& page, QString& error) const;

  QCheckBox* xAuto;
  QCheckBox* yAuto;
  QLineEdit* xMin;
  QLineEdit* xMax;
  QLineEdit* yMin;
  QLineEdit* yMax;

 private:
  void EnableRanges();

  QLineEdit* xAngle_;
  QLineEdit* xTranslate_;
  QLineEdit* yAngle_;
  QLineEdit* yTranslate_;
  QCheckBox* xSizeFlag_;
  QCheckBox* ySizeFlag_;
  QCheckBox* drawAxes_;
  QCheckBox* proportional_;
  QLineEdit* longUnit_;
  QLineEdit* timeUnit_;
  PlacePage page_;  // the colour and font, edited in place
};

}  // namespace kor
