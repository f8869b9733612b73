#pragma once
// A document of an MDI program: it owns its data, knows its file and whether
// it was changed, and is shown by one or more views, each in a child window
// of the main frame. The main frame owns the documents; a document ends when
// its last view is closed.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class Document {
 public:
  virtual ~Document() = default;
  Document() = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Reads the file into the document. False with a text for the user (an
  // empty text: the document has told the user itself).
  virtual bool OpenFile(const std::string& path, std::string& errorText) = 0;
  // Makes the document a new empty one (File New, or a start without a file).
  virtual bool InitNew(std::string& errorText) {
    (void)errorText;
    return true;
  }
  // Asked before one of its child windows closes; false keeps the window.
  virtual bool CanCloseFrame(QWidget* frame) {
    (void)frame;
    return true;
  }

  const std::string& path() const { return path_; }
  // Also tells the main frame (title, recent-file list).
  void SetPath(const std::string& path);
  bool IsModified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // The file name without its folder, or the name given to a new document.
  QString Title() const;
  void SetUntitledName(const QString& name) { untitledName_ = name; }

  // The child windows' view widgets, oldest first.
  const std::vector<QWidget*>& views() const { return views_; }

 private:
  friend class MainFrame;
  std::string path_;
  bool modified_ = false;
  QString untitledName_;
  std::vector<QWidget*> views_;
  std::function<void(Document&)> pathChanged_;
};

// What a program's documents are: how to make one and its view, the name of
// new documents and the filter of the Open dialog.
struct DocumentKind {
  std::function<std::unique_ptr<Document>()> makeDocument;
  // The view of a document in a new child window (the window takes it).
  std::function<QWidget*(Document&)> makeView;
  QString newDocumentName;  // "SolvixX": new documents are "SolvixX1", "SolvixX2", ...
  QString openFilter;       // "Solvix X analyzer Files (*.tpl)"
};

}  // namespace platform::ui
