#pragma once
// The graph-style dialog ("Graphics parameters", 107): the 16 style slots of
// a list as sample lines, each changed through the line-style dialog, or all
// reset to the dialog's own defaults. The document changes only on OK.

#include <QDialog>
#include <functional>

#include "plot_framework/dialogs/logic/dialog_form.h"
#include "plot_framework/dialogs/logic/graph_styles.h"

namespace kor {

// Edits one line style; true on OK. Replaceable for tests.
using LineStyleEditor = std::function<bool(QWidget* parent, LineStyle& style)>;

class CKorPlotColorGraphDialog : public QDialog {
 public:
  // Starts with the dialog's defaults.
  explicit CKorPlotColorGraphDialog(DialogForm form, QWidget* parent = nullptr);

  void CopyFromDocument(const StyleSlots& document);
  void CopyToDocument(StyleSlots& document) const;
  // "Change" of slot k (0 to 15; others are ignored).
  void EditSlot(int k);
  // "Default".
  void SetDefaults();
  const StyleSlots& Slots() const { return slots_; }
  void SetLineStyleEditor(LineStyleEditor editor) { editLine_ = std::move(editor); }

 private:
  StyleSlots slots_;
  LineStyleEditor editLine_;
};

// Construct, copy the document's slots in, run, and on OK copy them back.
// True on OK.
bool RunGraphStylesDialog(QWidget* parent, StyleSlots& documentSlots, DialogForm form);

}  // namespace kor
