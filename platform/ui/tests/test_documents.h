#pragma once
// A document kind for the frame tests: the document holds a file's text
// and refuses a file whose text is "bad"; its view is a label with the text.

#include <QLabel>
#include <memory>
#include <string>

#include "platform/text_lines.h"
#include "platform/ui/document.h"

class TextDocument : public platform::ui::Document {
 public:
  bool OpenFile(const std::string& path, std::string& errorText) override {
    if (!platform::ReadWholeFile(path, text) || text == "bad") {
      errorText.clear();  // no message box in the tests
      return false;
    }
    return true;
  }
  bool CanCloseFrame(QWidget*) override { return !keepOpen; }

  std::string text;
  bool keepOpen = false;
};

inline platform::ui::DocumentKind TextDocumentKind() {
  platform::ui::DocumentKind kind;
  kind.makeDocument = [] { return std::make_unique<TextDocument>(); };
  kind.makeView = [](platform::ui::Document& document) -> QWidget* {
    auto* label = new QLabel(QString::fromStdString(static_cast<TextDocument&>(document).text));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    return label;
  };
  kind.newDocumentName = "Text";
  kind.openFilter = "Text files (*.txt)";
  return kind;
}
