/*
 * Asks before a list window closes while it holds changes its list could not take, and acts on the
 * answer. AskAboutUnsavedChanges builds a warning box whose text names the list and the last
 * save's reason, and maps the clicked button to an answer. MayCloseListWindow first retries the
 * save and asks only if changes remain, then runs Save As or a discard.
 */
#include "plot_framework/plot_view/unsaved_changes_question.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>

#include "plot_framework/plot_view/plot_view.h"

namespace kor {

UnsavedChangesAnswer AskAboutUnsavedChanges(QWidget* parent, const QString& list,
                                            const QString& why) {
  QString text = QStringLiteral("The changes to %1 could not be saved.").arg(list);
  if (!why.isEmpty()) text += QStringLiteral("\n") + why;
  text += QStringLiteral(
      "\n\nSave As saves them under another name; Discard closes the window "
      "without them.");
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kUnsavedChangesTitle), text,
                  QMessageBox::NoButton, parent);
  QPushButton* saveAs = box.addButton(QStringLiteral("Save &As..."), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(saveAs);
  box.setEscapeButton(cancel);
  box.exec();
  // Escape clicks cancel; a box closed another way has clicked none of these, so both fall through
  // to kCancel.
  if (box.clickedButton() == saveAs) return UnsavedChangesAnswer::kSaveAs;
  if (box.clickedButton() == discard) return UnsavedChangesAnswer::kDiscard;
  return UnsavedChangesAnswer::kCancel;
}

bool MayCloseListWindow(PlotView& view, bool* discard) {
  // Retrying first means a list that came back is saved with no question.
  view.SaveBeforeClose();
  if (!view.HoldsUnsavedChanges()) return true;
  // The window asked about is the one shown.
  auto* child = qobject_cast<QMdiSubWindow*>(view.parentWidget());
  if (child && child->mdiArea()) child->mdiArea()->setActiveSubWindow(child);
  GraphListDocument& document = view.document();
  const UnsavedChangesAnswer answer =
      AskAboutUnsavedChanges(&view, QString::fromLocal8Bit(document.GetPathName().c_str()),
                             QString::fromLocal8Bit(document.SaveErrorText().c_str()));
  switch (answer) {
    case UnsavedChangesAnswer::kSaveAs:
      // A Save As cancelled or failed keeps the window.
      view.ExecuteCommand(PlotCommand::kSaveAs);
      // Re-checked because a cancelled or failed Save As leaves the changes held.
      return !view.HoldsUnsavedChanges();
    case UnsavedChangesAnswer::kDiscard:
      if (discard)
        *discard = true;
      else
        view.DiscardUnsavedChanges();
      return true;
    case UnsavedChangesAnswer::kCancel:
      break;
  }
  return false;
}

}  // namespace kor
