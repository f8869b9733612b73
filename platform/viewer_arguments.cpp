#include "platform/viewer_arguments.h"

#include <array>
#include <string_view>

namespace platform {
namespace {

constexpr std::array<std::string_view, 16> kWithValue = {"-platform",
                                                         "-platformpluginpath",
                                                         "-platformtheme",
                                                         "-plugin",
                                                         "-qwindowgeometry",
                                                         "-qwindowicon",
                                                         "-qwindowtitle",
                                                         "-geometry",
                                                         "-title",
                                                         "-icon",
                                                         "-session",
                                                         "-style",
                                                         "-stylesheet",
                                                         "-display",
                                                         "-name",
                                                         "-visual"};
constexpr std::array<std::string_view, 8> kAlone = {"-reverse", "-testability",  "-widgetcount",
                                                    "-qdevel",  "-qdebug",       "-nograb",
                                                    "-dograb",  "-qmljsdebugger"};
constexpr std::array<std::string_view, 3> kCarrying = {
    "-style=", "-stylesheet=", "-qmljsdebugger="};

template <size_t N>
bool Listed(const std::array<std::string_view, N>& list, std::string_view word) {
  for (std::string_view entry : list)
    if (entry == word) return true;
  return false;
}

}  // namespace

ViewerArguments SplitViewerArguments(const std::vector<std::string>& words) {
  ViewerArguments split;
  const auto name = [&](const std::string& word) {
    if (split.file.empty() && !word.empty()) split.file = word;
  };
  size_t i = 1;
  for (; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--") {
      ++i;
      break;
    }
    // Qt takes "--platform" as "-platform".
    std::string_view option(word);
    if (option.starts_with("--")) option.remove_prefix(1);
    if (!option.starts_with("-")) {
      name(word);
    } else if (Listed(kWithValue, option)) {
      split.toolkit.push_back(i);
      if (i + 1 < words.size()) split.toolkit.push_back(++i);
    } else if (Listed(kAlone, option)) {
      split.toolkit.push_back(i);
    } else {
      bool carrying = false;
      for (std::string_view prefix : kCarrying) carrying = carrying || option.starts_with(prefix);
      if (carrying)
        split.toolkit.push_back(i);
      else
        name(word);
    }
  }
  for (; i < words.size(); ++i) name(words[i]);
  return split;
}

}  // namespace platform
