/*
 * Ties a graph list to the window layer. Opening a file only checks that it can be read and
 * records its path on the list. Closing a plot view's child window defers to MayCloseListWindow.
 */
#include "plot_framework/plot_view/list_window_document.h"

#include <QMdiSubWindow>

#include "platform/c_locale.h"
#include "platform/recent_file_list.h"
#include "platform/system_reason.h"
#include "plot_framework/plot_view/plot_view.h"
#include "plot_framework/plot_view/unsaved_changes_question.h"

namespace kor {

ListWindowDocument::ListWindowDocument(GraphListFlavour flavour, ProfileStore& profile)
    : list_(std::move(flavour), profile) {}

bool ListWindowDocument::OpenFile(const std::string& path, std::string& errorText) {
  // errno is read straight after the failed check, so the message gives the system's reason for
  // that failure.
  if (!platform::CanOpenForReading(path)) {
    errorText = platform::WithSystemReason(
        platform::FormatC("Cannot open the file %s", path.c_str()), errno);
    return false;
  }
  list_.SetPathName(path);
  return true;
}

bool ListWindowDocument::CanCloseFrame(QWidget* frame) {
  auto* child = qobject_cast<QMdiSubWindow*>(frame);
  auto* view = child ? dynamic_cast<PlotView*>(child->widget()) : nullptr;
  return !view || MayCloseListWindow(*view);
}

}  // namespace kor
