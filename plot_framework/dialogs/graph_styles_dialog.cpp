/*
 * Shows a list's style slots as sample lines in columns of eight, each beside a "Change" button.
 * The dialog works on its own slots_: it starts with the defaults, CopyFromDocument converts the
 * document's slots in, and CopyToDocument stores them back. RunGraphStylesDialog calls
 * CopyToDocument only after OK, so Cancel leaves the document as it was.
 */
#include "plot_framework/dialogs/graph_styles_dialog.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>

#include "platform/ui/dialog_controls.h"
#include "platform/ui/dialog_rows.h"
#include "plot_framework/dialogs/line_style_dialog.h"

namespace kor {

namespace {
const int kSampleIds[kStyleSlotCount] = {1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038,
                                         1039, 1040, 1041, 1042, 1044, 1046, 1048, 1050};
const int kChangeIds[kStyleSlotCount] = {1101, 1102, 1103, 1105, 1106, 1107, 1108, 1109,
                                         1110, 1111, 1112, 1113, 1114, 1115, 1116, 1117};

// A slot's line: 1 pixel for a broken pen, the width step for a solid one.
class SlotSample : public QWidget {
 public:
  SlotSample(const GraphStyle& slot, QWidget* parent) : QWidget(parent), slot_(slot) {
    setMinimumSize(36, 12);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The line runs from x 0 to 30 at mid-height.
    const int width = slot_.PenStyle == 0 ? slot_.PenWidth : 1;
    painter.setPen(QPen(ToQColor(slot_.Color), width, QtPenStyle(slot_.PenStyle)));
    painter.drawLine(0, height() / 2, 30, height() / 2);
  }

 private:
  // Refers to an element of the dialog's slots_, so each repaint shows that slot's current value.
  const GraphStyle& slot_;
};
}  // namespace

CKorPlotColorGraphDialog::CKorPlotColorGraphDialog(DialogForm form, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle("Graphics parameters");
  // The default editor opens the line-style dialog in this dialog's form; SetLineStyleEditor
  // replaces it.
  editLine_ = [form](QWidget* owner, LineStyle& style) {
    return RunLineStyleDialog(owner, style, form);
  };
  SetDefaults();
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (int k = 0; k < kStyleSlotCount; ++k) {
    auto* sample = new SlotSample(slots_[static_cast<size_t>(k)], this);
    sample->setObjectName(QString("sample%1").arg(kSampleIds[k]));
    // Slot k goes to row k % 8 and column pair k / 8: slot 10 sits in row 2, its sample in column
    // 2 and its button in column 3.
    grid->addWidget(sample, k % 8, (k / 8) * 2);
    // k is captured by value, so each button edits its own slot.
    grid->addWidget(MakeButton(this, "Change", kChangeIds[k], [this, k] { EditSlot(k); }), k % 8,
                    (k / 8) * 2 + 1);
  }
  layout->addLayout(grid);
  layout->addWidget(MakeButton(this, "Default", 3, [this] {
    SetDefaults();
    // Repaint so the samples show the reset slots.
    update();
  }));
  AddOkCancel(this, layout);
}

void CKorPlotColorGraphDialog::SetDefaults() {
  slots_ = DialogDefaultSlots();
}

void CKorPlotColorGraphDialog::CopyFromDocument(const StyleSlots& document) {
  slots_ = SlotsForDialog(document);
  update();
}

void CKorPlotColorGraphDialog::CopyToDocument(StyleSlots& document) const {
  StoreDialogSlots(slots_, document);
}

void CKorPlotColorGraphDialog::EditSlot(int k) {
  // Indexes outside the slots are ignored.
  if (k < 0 || k >= kStyleSlotCount) return;
  GraphStyle& slot = slots_[static_cast<size_t>(k)];
  // The editor works on a copy; the slot changes only when it returns true.
  LineStyle style = SlotLineStyle(slot);
  if (editLine_(this, style)) SetSlotLineStyle(style, slot);
  update();
}

bool RunGraphStylesDialog(QWidget* parent, StyleSlots& documentSlots, DialogForm form) {
  CKorPlotColorGraphDialog dialog(form, parent);
  dialog.CopyFromDocument(documentSlots);
  // On Cancel documentSlots is left untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.CopyToDocument(documentSlots);
  return true;
}

}  // namespace kor
