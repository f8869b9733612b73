#pragma once
// Small pieces the field viewer's dialogs share: a swatch that paints with
// a function, number edits with the messages of a malformed number, and
// colour conversions.

#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "field_viewer/scene/view_settings.h"
#include "platform/ui/color_ref.h"

namespace kor {

using platform::ui::FromQColor;
using platform::ui::ToQColor;

// A control area that paints itself with paint (in its own coordinates).
class Swatch : public QWidget {
 public:
  Swatch(int width, int height, std::function<void(QPainter&)> paint, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void(QPainter&)> paint_;
};

inline constexpr const char* kNotANumber = "Please enter a number.";
inline constexpr const char* kNotAnInteger = "Please enter an integer.";

void SetNumber(QLineEdit* edit, double value);
void SetNumber(QLineEdit* edit, int value);
// False with the message in error when the text is not a number.
bool TakeNumber(const QLineEdit* edit, double& value, QString& error);
bool TakeNumber(const QLineEdit* edit, int& value, QString& error);

// Checks the button id of group; an id of none checks no button.
void CheckRadio(QButtonGroup* group, int id);

inline int Checked(const QCheckBox* box) {
  return box->isChecked() ? 1 : 0;
}

// The common colour dialog on colour; false when it was cancelled.
bool ChooseColor(QWidget* parent, ColorRef& colour);

}  // namespace kor
