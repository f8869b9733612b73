/*
 * Asks a Yes/No question in a modal box whose default button is No, so only an explicit Yes
 * returns true.
 */
#include "plot_framework/plot_view/editor_question.h"

#include <QMessageBox>

namespace kor {

bool AskToStartEditor(QWidget* parent, const QString& title, const QString& question) {
  return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace kor
