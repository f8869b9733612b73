#pragma once
// Dialog 102 "Block": one block of a step with "Previous" and "Next"; the
// statistics dialog browses the step's blocks with it.

#include <QDialog>
#include <map>

#include "solver/app/statistics/block_display.h"

class QLineEdit;

namespace kor::app {

class CKorVXH_DialogBlock : public QDialog {
 public:
  explicit CKorVXH_DialogBlock(QWidget* parent = nullptr);

  // Shows block (param and block borrowed for the call; null clears).
  void SetBlockData(const CKorVXH_IndanParam* param, const CKorVXH_BlockList* block);
  const BlockDisplayValues& shown() const { return values_; }

  int index = 0;  // the browsing index; -1 after OK

  void OnOK();        // index -1, closes with OK
  void OnNext();      // index + 1, closes with OK
  void OnPrevious();  // index - 1 (not below 0), closes with OK
  void OnCancelButton();

 private:
  QLineEdit* Field(int control) const { return fields_.at(control); }
  std::map<int, QLineEdit*> fields_;
  BlockDisplayValues values_;
};

// Shows the first count blocks of the list from head, one at a time,
// beginning with the first, until OK or Cancel.
void BrowseBlocks(QWidget* parent, const CKorVXH_IndanParam& param, const CKorVXH_BlockList& head,
                  int count);

}  // namespace kor::app
