#pragma once
// A graph viewer's document in the window layer: one graph list (or a data
// file that becomes one at its first reload), read by the view's first
// update. Each program gives its flavour.

#include <string>

#include "platform/ui/document.h"
#include "plot_framework/lists/graph_list_document.h"

namespace kor {

class ListWindowDocument : public platform::ui::Document {
 public:
  // profile is borrowed and outlives the document.
  ListWindowDocument(GraphListFlavour flavour, ProfileStore& profile);

  // Only checks that the file can be read.
  bool OpenFile(const std::string& path, std::string& errorText) override;
  // A window that holds changes its list could not take asks first.
  bool CanCloseFrame(QWidget* frame) override;

  GraphListDocument& list() { return list_; }

 private:
  GraphListDocument list_;
};

}  // namespace kor
