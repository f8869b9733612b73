#include "plot_framework/plot_view/list_window_document.h"

#include "platform/c_locale.h"
#include "platform/recent_file_list.h"
#include "platform/system_reason.h"

namespace kor {

ListWindowDocument::ListWindowDocument(GraphListFlavour flavour, ProfileStore& profile)
    : list_(std::move(flavour), profile) {}

bool ListWindowDocument::OpenFile(const std::string& path, std::string& errorText) {
  if (!platform::CanOpenForReading(path)) {
    errorText = platform::WithSystemReason(
        platform::FormatC("Cannot open the file %s", path.c_str()), errno);
    return false;
  }
  list_.SetPathName(path);
  return true;
}

}  // namespace kor
