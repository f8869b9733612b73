#pragma once
// What an edit shows of its text, measured with the style's own text area:
// the tests of every program's dialogs ask whether a value can be read.

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace platform::ui::test_support {

// Room for text inside edit: the style's contents rectangle less the text
// margins and the edit's fixed inner margin of 2 pixels a side.
inline int TextRoom(const QLineEdit* edit) {
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.lineWidth = edit->hasFrame()
                         ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                         : 0;
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
  const QMargins margins = edit->textMargins();
  return contents.width() - margins.left() - margins.right() - 4;
}

// True when the whole text of edit, with the cursor's pixel after it, fits
// in its width as laid out now (else the edit scrolls it).
inline bool ShowsWholeText(const QLineEdit* edit) {
  return edit->fontMetrics().horizontalAdvance(edit->text()) + 1 <= TextRoom(edit);
}

// True when edit shows its text from the first character: the cursor is at
// the start or the whole text fits.
inline bool ShowsTextFromItsStart(const QLineEdit* edit) {
  return edit->cursorPosition() == 0 || ShowsWholeText(edit);
}

}  // namespace platform::ui::test_support
