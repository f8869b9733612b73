#pragma once
// The Characteristics dialog (131): the first 20 graph lines of a list as
// rows to edit, "Add" for a new data file after OK and the program's own
// buttons (KORLOBE's deviation tools). KORLOBE's rows: file, legend name,
// "Visible", "Reduce"; KORPLOT's: file or expression, the four element
// numbers (1 to 10000), legend name, "Visible".

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "plot_framework/dialogs/file_request.h"
#include "plot_framework/dialogs/logic/characteristics.h"

class QCheckBox;
class QLineEdit;

namespace kor {

// A button of the program's own beside "Add"; open gets the dialog as the
// parent of what it opens.
struct CharacteristicsTool {
  std::string caption;  // its runs of blanks lay out the lines
  int controlId = 0;
  std::function<void(QWidget* dialog)> open;
};

class CDialogDoc : public QDialog {
 public:
  CDialogDoc(const CharacteristicsRecord& record, DialogForm form,
             const std::vector<CharacteristicsTool>& tools = {}, QWidget* parent = nullptr);

  const CharacteristicsRecord& Record() const { return record_; }
  void SetErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }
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
  QLineEdit* documentName_;
  std::array<RowControls, kCharacteristicsRows> rows_;
  // Each cell's text as it was shown: a cell that still holds it is no edit.
  std::map<const QLineEdit*, QString> shown_;
};

// Shows the dialog for record; on OK (also through "Add") record takes the
// rows and the add request. tools are the program's own buttons. True on OK.
bool RunCharacteristicsDialog(QWidget* parent, CharacteristicsRecord& record, DialogForm form,
                              const std::vector<CharacteristicsTool>& tools = {});

}  // namespace kor
