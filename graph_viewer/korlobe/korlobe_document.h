#pragma once
// KORLOBE's document in the window layer: one graph list (or an emitter
// file that becomes one at its first reload), read by the view's first
// update.

#include <string>

#include "graph_viewer/lists/graph_list_document.h"
#include "platform/ui/document.h"

namespace kor {

class KorlobeDocument : public platform::ui::Document {
 public:
  // profile is borrowed and outlives the document.
  explicit KorlobeDocument(ProfileStore& profile);

  // Only checks that the file can be read.
  bool OpenFile(const std::string& path, std::string& errorText) override;

  GraphListDocument& list() { return list_; }

 private:
  GraphListDocument list_;
};

}  // namespace kor
