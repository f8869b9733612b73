#pragma once
// The question before a window closes that holds changes its list could not
// take (the list gone, no list, or not writable): Save As, Discard or
// Cancel. Enter answers Save As and Escape Cancel, so that no habitual key
// drops the changes.

#include <QString>

class QWidget;

namespace kor {

class PlotView;

inline constexpr const char* kUnsavedChangesTitle = "Changes not saved";

enum class UnsavedChangesAnswer { kSaveAs, kDiscard, kCancel };

// why: the reason the last save gave (it names the list). A dialog closed
// from outside (a signal's close) answers Cancel.
UnsavedChangesAnswer AskAboutUnsavedChanges(QWidget* parent, const QString& list,
                                            const QString& why);

// True when the view may close: it holds no changes that failed to save
// (its list is tried once more first), or the user saved them by Save As.
// With discard given, a Discard answer is left to the caller (which drops
// the changes once every window agreed to close) and sets *discard;
// without it the changes are dropped at once.
bool MayCloseListWindow(PlotView& view, bool* discard = nullptr);

}  // namespace kor
