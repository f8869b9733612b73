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

QString ToQt(const std::string& text);
std::string FromQt(const QString& text);

// A Yes/No question; replaceable so that tests can answer it.
using YesNoQuestion = std::function<bool(QWidget* parent, const QString& text)>;
bool AskYesNoInMessageBox(QWidget* parent, const QString& text);

}  // namespace kor
