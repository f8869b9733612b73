#pragma once
// The line-style dialog ("Graphics parameters"; resource 137 in KORLOBE, 132
// in KORPLOT): colour, pen style and width step of one graph style. Opened
// through the graph-style dialog only.

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "platform/ui/color_ref.h"
#include "plot_framework/dialogs/logic/dialog_form.h"
#include "plot_framework/dialogs/logic/line_style.h"
#include "plot_framework/plot_view/pen_style_table.h"

class QRadioButton;

namespace kor {

// The standard colour dialog; nullopt when cancelled. Replaceable for tests.
using ColorChooser = std::function<std::optional<ColorRef>(QWidget* parent, ColorRef current)>;
std::optional<ColorRef> ChooseColorWithDialog(QWidget* parent, ColorRef current);

class CKorGrParColTypWid : public QDialog {
 public:
  CKorGrParColTypWid(const LineStyle& style, DialogForm form, QWidget* parent = nullptr);

  void SetColorChooser(ColorChooser chooser) { chooseColor_ = std::move(chooser); }
  // The style the buttons and colour stand for (what OK gives).
  LineStyle Chosen() const { return ChosenStyle(choice_, color_); }
  const LineStyleChoice& Choice() const { return choice_; }

 private:
  void ChooseStyleButton(int index);
  void ChooseColor();
  void ShowChoice();

  LineStyleChoice choice_;
  ColorRef color_;
  ColorChooser chooseColor_ = ChooseColorWithDialog;
  std::array<QRadioButton*, kLineStyleCount> styles_{};
  std::array<QRadioButton*, kWidthButtonCount> widths_{};
  QWidget* samples_ = nullptr;
};

// Shows the dialog for style; on OK style takes the choice. True on OK.
bool RunLineStyleDialog(QWidget* parent, LineStyle& style, DialogForm form);

// Colours 0x00BBGGRR as Qt draws them.
using platform::ui::FromQColor;
using platform::ui::ToQColor;

}  // namespace kor
