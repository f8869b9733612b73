/*
 * Opens a field file by checking that it is readable and storing its path in the frame; a failure
 * reports the path with the errno reason.
 */
#include "field_viewer/shell/field_document.h"

#include "platform/c_locale.h"
#include "platform/recent_file_list.h"
#include "platform/system_reason.h"

namespace kor {

bool FieldDocument::OpenFile(const std::string& path, std::string& errorText) {
  if (!platform::CanOpenForReading(path)) {
    errorText = platform::WithSystemReason(
        platform::FormatC("Cannot open the file %s", path.c_str()), errno);
    return false;
  }
  frame_.SetPathName(path);
  return true;
}

}  // namespace kor
