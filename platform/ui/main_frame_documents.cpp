// The main frame's documents, child windows and recent-file list.
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/ui/main_frame.h"

namespace platform::ui {
namespace {

// Paths stay bytes: a name in no encoding of the locale still names its file.
std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

// The same file under another name (a link, "..") counts as the same document.
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code errorA, errorB;
  const std::filesystem::path canonicalA = std::filesystem::canonical(a, errorA);
  const std::filesystem::path canonicalB = std::filesystem::canonical(b, errorB);
  return !errorA && !errorB && canonicalA == canonicalB;
}

}  // namespace

Document* MainFrame::OpenDocumentFile(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::string absolute = AbsolutePath(path);
  for (const auto& open : documents_) {
    if (open->path().empty() || !SameFile(open->path(), absolute)) continue;
    for (ChildFrame* child : children_)
      if (&child->document() == open.get()) {
        mdiArea_->setActiveSubWindow(child);
        break;
      }
    return open.get();
  }
  std::unique_ptr<Document> document = options_.documents.makeDocument();
  std::string errorText;
  if (!document->OpenFile(absolute, errorText)) {
    if (!errorText.empty())
      QMessageBox::warning(this, options_.title, QString::fromStdString(errorText));
    return nullptr;
  }
  document->path_ = absolute;
  Document* added = AddDocument(std::move(document));
  NoteRecentFile(absolute);
  return added;
}

Document* MainFrame::NewDocument() {
  std::unique_ptr<Document> document = options_.documents.makeDocument();
  document->SetUntitledName(options_.documents.newDocumentName + QString::number(++untitledCount_));
  std::string errorText;
  if (!document->InitNew(errorText)) {
    if (!errorText.empty())
      QMessageBox::warning(this, options_.title, QString::fromStdString(errorText));
    return nullptr;
  }
  return AddDocument(std::move(document));
}

void MainFrame::AskAndOpenDocument() {
  QString filter = options_.documents.openFilter;
  if (!filter.isEmpty()) filter += QStringLiteral(";;");
  filter += tr("All Files (*)");
  const QString file = QFileDialog::getOpenFileName(this, tr("Open"), QString(), filter);
  if (!file.isEmpty()) OpenDocumentFile(file.toStdString());
}

Document* MainFrame::AddDocument(std::unique_ptr<Document> document) {
  document->pathChanged_ = [this](Document& changed) { PathChanged(changed); };
  documents_.push_back(std::move(document));
  Document* added = documents_.back().get();
  AddChild(*added);
  return added;
}

ChildFrame* MainFrame::NewWindow(Document& document) {
  return AddChild(document);
}

ChildFrame* MainFrame::AddChild(Document& document) {
  QWidget* view = options_.documents.makeView(document);
  auto* child = new ChildFrame(document, view);
  children_.push_back(child);
  child->SetEndHandler([this](ChildFrame* ending) {
    children_.erase(std::remove(children_.begin(), children_.end(), ending), children_.end());
    windowMenu_->menuAction()->setVisible(!children_.empty());
  });
  document.views_.push_back(view);
  Document* owner = &document;
  // Runs when the view has ended (its own destructor may still use the document).
  connect(view, &QObject::destroyed, this, [this, owner, view] { ViewGone(owner, view); });
  UpdateChildTitles();
  mdiArea_->addSubWindow(child);
  child->showMaximized();
  mdiArea_->setActiveSubWindow(child);
  UpdateTitle();
  return child;
}

void MainFrame::ViewGone(Document* document, QWidget* view) {
  auto& views = document->views_;
  views.erase(std::remove(views.begin(), views.end(), view), views.end());
  if (views.empty()) {
    const auto found =
        std::find_if(documents_.begin(), documents_.end(),
                     [document](const auto& owned) { return owned.get() == document; });
    if (found != documents_.end()) documents_.erase(found);
  }
  // The child window is still being taken down: the title waits for it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        UpdateChildTitles();
        UpdateTitle();
      },
      Qt::QueuedConnection);
}

void MainFrame::CloseAllDocuments() {
  // Deleted at once, not closed: the documents are not asked.
  for (QMdiSubWindow* child : mdiArea_->subWindowList()) delete child;
}

Document* MainFrame::ActiveDocument() const {
  ChildFrame* child = ActiveChild();
  return child ? &child->document() : nullptr;
}

ChildFrame* MainFrame::ActiveChild() const {
  // A window that is being taken down may still be current: only live ones count.
  QMdiSubWindow* current = mdiArea_->currentSubWindow();
  const auto found = std::find(children_.begin(), children_.end(), current);
  return found == children_.end() ? nullptr : *found;
}

std::vector<Document*> MainFrame::Documents() const {
  std::vector<Document*> list;
  for (const auto& document : documents_) list.push_back(document.get());
  return list;
}

void MainFrame::PathChanged(Document& document) {
  UpdateChildTitles();
  NoteRecentFile(document.path());
  UpdateTitle();
}

void MainFrame::NoteRecentFile(const std::string& path) {
  recent_.Add(path);
  recent_.Save(profile_);
  RebuildRecentFileActions();
}

void MainFrame::OpenRecentFile(const std::string& path) {
  if (OpenDocumentFile(path)) return;
  // An entry that no longer opens leaves the list, as its menu promised a file.
  recent_.Remove(path);
  recent_.Save(profile_);
  RebuildRecentFileActions();
}

void MainFrame::RebuildRecentFileActions() {
  for (QAction* action : recentActions_) {
    // Later: the action may be the one whose trigger is running now.
    fileMenu_->removeAction(action);
    action->deleteLater();
  }
  recentActions_.clear();
  const std::vector<std::string>& entries = recent_.entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string path = entries[i];
    auto* action =
        new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(path)), this);
    connect(action, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    fileMenu_->insertAction(recentEnd_, action);
    recentActions_.push_back(action);
  }
}

}  // namespace platform::ui
