#pragma once
// The Characteristics dialog (131): the first 20 graph lines of a list as
// rows to edit, "Add" for a new data file after OK and, in KORLOBE, the two
// deviation tools. KORLOBE's rows: file, legend name, "Visible", "Reduce";
// KORPLOT's: file or expression, the four element numbers (1 to 10000),
// legend name, "Visible".

#include <QDialog>
#include <array>
#include <functional>

#include "plot_framework/dialogs/file_request.h"
#include "plot_framework/dialogs/logic/characteristics.h"

class QCheckBox;
class QLineEdit;

namespace kor {

class RandomSequence;

class CDialogDoc : public QDialog {
 public:
  CDialogDoc(const CharacteristicsRecord& record, DialogForm form, QWidget* parent = nullptr);

  const CharacteristicsRecord& Record() const { return record_; }
  void SetErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }
  // What the two deviation buttons open (KORLOBE's form only).
  void SetDeviationOpeners(std::function<void()> makeDeviation,
                           std::function<void()> calculateDeviation);
  void accept() override;

 private:
  struct RowControls {
    QLineEdit* fileName = nullptr;
    QLineEdit* graphName = nullptr;
    QCheckBox* visible = nullptr;
    QCheckBox* reduce = nullptr;
    std::array<QLineEdit*, 4> numbers{};
  };
  bool ReadControls();
  void RefreshControls();

  CharacteristicsRecord record_;
  DialogForm form_;
  ErrorReporter reportError_ = ReportErrorInMessageBox;
  std::function<void()> makeDeviation_;
  std::function<void()> calculateDeviation_;
  QLineEdit* documentName_;
  std::array<RowControls, kCharacteristicsRows> rows_;
};

// Shows the dialog for record; on OK (also through "Add") record takes the
// rows and the add request. random is the program's sequence for the
// deviation tools (KORLOBE's form; may be null in KORPLOT's). True on OK.
bool RunCharacteristicsDialog(QWidget* parent, CharacteristicsRecord& record, DialogForm form,
                              RandomSequence* random = nullptr);

}  // namespace kor
