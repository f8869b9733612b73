#include "graph_viewer/korlobe/korlobe_document.h"

#include "graph_viewer/korlobe/emitter_pattern_loader.h"
#include "graph_viewer/lists/korlobe_flavour.h"
#include "platform/c_locale.h"
#include "platform/recent_file_list.h"

namespace kor {

KorlobeDocument::KorlobeDocument(ProfileStore& profile)
    : list_(KorlobeFlavour([] { return std::make_unique<EmitterPatternLoader>(); }), profile) {}

bool KorlobeDocument::OpenFile(const std::string& path, std::string& errorText) {
  if (!platform::CanOpenForReading(path)) {
    errorText = platform::FormatC("Cannot open the file %s.", path.c_str());
    return false;
  }
  list_.SetPathName(path);
  return true;
}

}  // namespace kor
