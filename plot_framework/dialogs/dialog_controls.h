#pragma once
// Controls of the graph dialogs, named after their resource numbers
// ("edit1001", "check1004", "radio1039", "button1035", "progress1020") so
// that tests and the integrator find them.

#include <QString>
#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kor {

QLineEdit* MakeEdit(QWidget* parent, int id);
QCheckBox* MakeCheck(QWidget* parent, const QString& text, int id);
QRadioButton* MakeRadio(QWidget* parent, const QString& text, int id);
// Not a default button: Enter stays with OK.
QPushButton* MakeButton(QWidget* parent, const QString& text, int id,
                        std::function<void()> onClick);
// A caption whose runs of blanks lay out the lines of a multi-line button:
// each such run becomes a line break.
QString MultiLineCaption(const QString& text);

// Control number of row k (0-based) of a column of 20 rows whose row 1 has
// its own number and rows 2 to 20 run from second.
inline int RowControlId(int first, int second, int k) {
  return k == 0 ? first : second + k - 1;
}

// Reads typed values control by control, as the dialogs' data exchange does:
// the first refusal is kept with its control, and later fields are skipped.
class FieldReader {
 public:
  void Text(QLineEdit* edit, size_t most, std::string& value);
  void Number(QLineEdit* edit, double& value);
  void NumberInRange(QLineEdit* edit, double lowest, double highest, double& value);
  void Integer(QLineEdit* edit, int lowest, int highest, int& value);
  // Empty while every field was taken.
  const std::string& Message() const { return message_; }
  // Shows the refusal through report and focuses its control; false then.
  bool Succeeded(const std::function<void(const QString&)>& report) const;

 private:
  bool Check(QLineEdit* edit, std::string message);
  std::string message_;
  QLineEdit* failed_ = nullptr;
};

QString ToQt(const std::string& text);
std::string FromQt(const QString& text);

// A Yes/No question; replaceable so that tests can answer it.
using YesNoQuestion = std::function<bool(QWidget* parent, const QString& text)>;
bool AskYesNoInMessageBox(QWidget* parent, const QString& text);

}  // namespace kor
