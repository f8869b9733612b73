/*
 * Builds the read-only "Block" dialog and the loop that pages through a step's blocks with it. The
 * constructor lays out the edits by control number into fields_, and SetBlockData writes one
 * block's display values into them by the same numbers. The four buttons only change index and
 * close the dialog. BrowseBlocks reads index after each close and opens a fresh dialog on the
 * block it names, so the dialog itself never walks the list.
 */
#include "solver/app/dialogs/block_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "platform/ui/display_fields.h"

namespace kor::app {

namespace {

// The point edits: X under 1015 and 1017..1025, Y under 1016 and 1027..1035.
constexpr int kPointX[kShownBlockPoints] = {1015, 1017, 1018, 1019, 1020,
                                            1021, 1022, 1023, 1024, 1025};
constexpr int kPointY[kShownBlockPoints] = {1016, 1027, 1028, 1029, 1030,
                                            1031, 1032, 1033, 1034, 1035};
// Grid rows 0 to 4: each entry gives the row, the label's column, the label and the control, and
// the edit goes one column to the right.
constexpr DisplayFieldPlace kFields[] = {
    {0, 0, "Block", 1002},         {0, 2, "Type", 1005},
    {0, 4, "nType", 1037},         {1, 0, "nPoint", 1036},
    {1, 2, "Memory MB", 1041},     {1, 4, "LongUnit", 1006},
    {2, 0, "Vx:", 1012},           {2, 2, "Vy:", 1014},
    {2, 4, "Angular speed", 1013}, {3, 0, "Expression for eps", 1007},
    {4, 0, "Displacement", 1003},  {4, 2, "", 1004},
};
constexpr int kCaptions[4] = {1026, 1038, 1039, 1040};
constexpr int kCoordinates[4] = {1008, 1009, 1010, 1011};

}  // namespace

CKorVXH_DialogBlock::CKorVXH_DialogBlock(QWidget* parent) : QDialog(parent) {
  setObjectName("dialog102");
  setWindowTitle("Block");
  auto* grid = new QGridLayout;
  auto* top = new QWidget(this);
  top->setLayout(grid);
  AddDisplayFields(grid, fields_, kFields);
  // Rows 5 and 6 hold the four captions above their four coordinates, each pair two columns apart.
  for (int i = 0; i < 4; ++i) {
    AddDisplayField(grid, fields_, 5, 2 * i, "", kCaptions[i]);
    AddDisplayField(grid, fields_, 6, 2 * i, "", kCoordinates[i]);
  }
  // Point rows start at row 7, one per shown point; only the first row carries the X and Y labels.
  for (int i = 0; i < kShownBlockPoints; ++i) {
    AddDisplayField(grid, fields_, 7 + i, 0, i == 0 ? "X" : "", kPointX[i]);
    AddDisplayField(grid, fields_, 7 + i, 2, i == 0 ? "Y" : "", kPointY[i]);
  }

  using Button = DialogButton<CKorVXH_DialogBlock>;
  QHBoxLayout* buttons =
      MakeButtonRow(this, {Button{"OK", 1, &CKorVXH_DialogBlock::OnOK},
                           Button{"Cancel", 4, &CKorVXH_DialogBlock::OnCancelButton},
                           Button{"Previous", 5, &CKorVXH_DialogBlock::OnPrevious},
                           Button{"Next", 6, &CKorVXH_DialogBlock::OnNext}});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(top);
  layout->addLayout(buttons);
}

void CKorVXH_DialogBlock::SetBlockData(const CKorVXH_IndanParam* param,
                                       const CKorVXH_BlockList* block) {
  // The values are kept in values_, so shown() returns exactly what was written to the fields.
  values_ = kor::app::SetBlockData(param, block);
  const BlockDisplayValues& v = values_;
  auto text = [this](int control, const std::string& value) {
    SetFieldText(Field(control), QString::fromStdString(value));
  };
  SetNumber(Field(1002), v.number);
  SetNumber(Field(1037), v.type);
  SetNumber(Field(1036), v.pointCount);
  SetNumber(Field(1041), v.memoryMb);
  text(1005, v.keyword);
  text(1012, v.inputSignal);
  text(1014, v.inputPhase);
  text(1013, v.inputFrequency);
  text(1007, v.material);
  text(1006, v.lengthUnit);
  SetNumber(Field(1003), v.x0);
  SetNumber(Field(1004), v.y0);
  for (int i = 0; i < 4; ++i) {
    text(kCaptions[i], v.captions[i]);
    SetNumber(Field(kCoordinates[i]), v.coordinates[i]);
  }
  for (int i = 0; i < kShownBlockPoints; ++i) {
    text(kPointX[i], v.pointX[i]);
    text(kPointY[i], v.pointY[i]);
  }
}

void CKorVXH_DialogBlock::OnOK() {
  index = -1;
  accept();
}

void CKorVXH_DialogBlock::OnNext() {
  ++index;
  accept();
}

void CKorVXH_DialogBlock::OnPrevious() {
  // Previous on the first block keeps index 0 and still closes, so the loop reopens the same
  // block.
  if (index > 0) --index;
  accept();
}

void CKorVXH_DialogBlock::OnCancelButton() {
  reject();
}

void BrowseBlocks(QWidget* parent, const CKorVXH_IndanParam& param, const CKorVXH_BlockList& head,
                  int count) {
  // Collects the first count nodes; a count of zero or less, or a list shorter than count, returns
  // without showing anything.
  std::vector<const CKorVXH_BlockList*> blocks;
  for (const CKorVXH_BlockList* node = &head; node && static_cast<int>(blocks.size()) < count;
       node = node->GetNext())
    blocks.push_back(node);
  if (blocks.empty() || static_cast<int>(blocks.size()) < count) return;
  const int last = static_cast<int>(blocks.size()) - 1;
  int index = 0;
  while (true) {
    CKorVXH_DialogBlock dialog(parent);
    dialog.index = index;
    dialog.SetBlockData(&param, blocks[index]);
    // Cancel, the close button or OK (index -1) ends browsing. Next past the end is clamped: with
    // count 3 and index 2, Next gives 3, which becomes 2, so the last block is shown again.
    if (dialog.exec() != QDialog::Accepted || dialog.index < 0) return;
    index = dialog.index > last ? last : dialog.index;
  }
}

}  // namespace kor::app
