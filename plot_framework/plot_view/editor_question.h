#pragma once
// The question before the view starts the editor named in a list: the
// command comes from a file that anyone may have written, so a habitual
// Enter answers No.

#include <QString>

class QWidget;

namespace kor {

// Yes only when the user chooses Yes.
bool AskToStartEditor(QWidget* parent, const QString& title, const QString& question);

}  // namespace kor
