/*
 * Splits a viewer's words with SplitToolkitOptions, keeps the toolkit's part and takes the first
 * non-empty remaining word as the file.
 */
#include "platform/viewer_arguments.h"

#include "platform/toolkit_options.h"

namespace platform {

ViewerArguments SplitViewerArguments(const std::vector<std::string>& words) {
  SplitWords split = SplitToolkitOptions(words, 1);
  ViewerArguments arguments;
  arguments.toolkit = std::move(split.toolkit);
  for (const std::string& word : split.own) {
    if (!word.empty()) {
      arguments.file = word;
      break;
    }
  }
  return arguments;
}

}  // namespace platform
