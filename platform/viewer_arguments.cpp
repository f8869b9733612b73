#include "platform/viewer_arguments.h"

#include <optional>

#include "platform/toolkit_options.h"

namespace platform {

ViewerArguments SplitViewerArguments(const std::vector<std::string>& words) {
  ViewerArguments split;
  const auto name = [&](const std::string& word) {
    if (split.file.empty() && !word.empty()) split.file = word;
  };
  size_t i = 1;
  while (i < words.size()) {
    if (words[i] == "--") {
      ++i;
      break;
    }
    if (const std::optional<ToolkitOption> option = ToolkitOptionAt(words, i)) {
      split.toolkit.insert(split.toolkit.end(), option->words.begin(), option->words.end());
      i += option->length;
    } else {
      name(words[i]);
      ++i;
    }
  }
  for (; i < words.size(); ++i) name(words[i]);
  return split;
}

}  // namespace platform
