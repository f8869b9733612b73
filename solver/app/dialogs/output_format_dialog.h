#pragma once
// Dialog 103 "Set format for output data file": the six output number
// formats in their groups, "OK" and "Set default". The user's Esc and close
// button act as "Set default": the dialog then closes as with OK, with its
// set-default flag raised. reject() is a plain cancel (the program closing
// its dialogs): the dialog ends Rejected and nothing is applied.

#include <QDialog>
#include <array>
#include <functional>

#include "solver/app/output_format_apply.h"

class QLineEdit;

namespace kor::app {

class OutputFormatDialog : public QDialog {
 public:
  explicit OutputFormatDialog(QWidget* parent = nullptr);
  void SetTexts(const OutputFormatTexts& texts);
  OutputFormatTexts Texts() const;
  bool SetDefaultPressed() const { return setDefault_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // Esc: "Set default"
  void closeEvent(QCloseEvent* event) override;   // the close button: "Set default"

 private:
  void OnSetDefault();

  std::array<QLineEdit*, 6> edits_{};
  bool setDefault_ = false;
};

// Shows a message of a command; the window program's is a message box.
using MessageFunction = std::function<void(const QString& text)>;
MessageFunction MessageBoxFunction(QWidget* parent);

// The command "OutputDataFile": the dialog until it closes with OK (see
// RunOutputFormatCommand); save stores the settings.
void RunOutputFormatDialog(QWidget* parent, const std::function<void()>& save,
                           const MessageFunction& showMessage = {});

}  // namespace kor::app
