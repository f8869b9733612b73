/*
 * Recognizes the toolkit's options among command-line words. ToolkitOptionAt looks at the word at
 * an index, reads "--name" as "-name", and returns the words to hand to the toolkit along with how
 * many input words they used up. SplitToolkitOptions walks the words from `first` to a "--", gives
 * the recognized options to the toolkit and keeps every other word as the program's own, then adds
 * every word after the "--" to the program's own unexamined.
 */
#include "platform/toolkit_options.h"

#include <array>
#include <string_view>

namespace platform {
namespace {

// Options whose value the toolkit reads from the next word only: handed on
// as "-name value" when given as "-name=value".
constexpr std::array<std::string_view, 14> kWithValue = {"-platform",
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
                                                         "-display",
                                                         "-name",
                                                         "-visual"};
// Options that the toolkit reads with the next word or with "=value": a
// word "-style=x" stays as it is.
constexpr std::array<std::string_view, 2> kWithValueOrCarried = {"-style", "-stylesheet"};
// Options that take no value.
constexpr std::array<std::string_view, 8> kAlone = {"-reverse", "-testability",  "-widgetcount",
                                                    "-qdevel",  "-qdebug",       "-nograb",
                                                    "-dograb",  "-qmljsdebugger"};
// Prefixes of a word that carries its value after '='; such a word is passed on whole, as
// "-style=fusion".
constexpr std::array<std::string_view, 3> kCarrying = {
    "-style=", "-stylesheet=", "-qmljsdebugger="};

// An exact match against a list, by linear search.
template <size_t N>
bool Listed(const std::array<std::string_view, N>& list, std::string_view word) {
  for (std::string_view entry : list)
    if (entry == word) return true;
  return false;
}

}  // namespace

std::optional<ToolkitOption> ToolkitOptionAt(const std::vector<std::string>& words, size_t index) {
  if (index >= words.size()) return std::nullopt;
  const std::string& word = words[index];
  // The toolkit takes "--name" as "-name".
  std::string_view option(word);
  // Only one dash is removed: "---reverse" becomes "--reverse", which matches no list, so it stays
  // a file's name.
  if (option.starts_with("--")) option.remove_prefix(1);
  // A lone "-" or a word without a leading dash is no option.
  if (!option.starts_with("-") || option.size() < 2) return std::nullopt;
  // The next word is taken whatever it is: "-style -x.ex" gives the toolkit "-x.ex". At the last
  // word, length stays 1 and only the name is passed on.
  if (Listed(kWithValue, option) || Listed(kWithValueOrCarried, option)) {
    ToolkitOption found{1, {std::string(option)}};
    if (index + 1 < words.size()) {
      found.length = 2;
      found.words.push_back(words[index + 1]);
    }
    return found;
  }
  if (Listed(kAlone, option)) return ToolkitOption{1, {std::string(option)}};
  for (std::string_view prefix : kCarrying)
    if (option.starts_with(prefix)) return ToolkitOption{1, {std::string(option)}};
  // Splits at the first '=': "-platform=xcb" becomes "-platform" "xcb", "-title=a=b" gives the
  // value "a=b", and "-display=" an empty value. "-platforms=x" names no listed option and is left
  // alone.
  const size_t equals = option.find('=');
  if (equals != std::string_view::npos && Listed(kWithValue, option.substr(0, equals)))
    return ToolkitOption{
        1, {std::string(option.substr(0, equals)), std::string(option.substr(equals + 1))}};
  return std::nullopt;
}

SplitWords SplitToolkitOptions(const std::vector<std::string>& words, size_t first) {
  SplitWords split;
  size_t i = first;
  // The "--" itself is given to neither side.
  while (i < words.size() && words[i] != "--") {
    if (const std::optional<ToolkitOption> option = ToolkitOptionAt(words, i)) {
      split.toolkit.insert(split.toolkit.end(), option->words.begin(), option->words.end());
      i += option->length;
    } else {
      split.own.push_back(words[i++]);
    }
  }
  // switchesEnd counts the program's own words that came before the "--".
  split.switchesEnd = split.own.size();
  // Past the "--", if any.
  for (++i; i < words.size(); ++i) split.own.push_back(words[i]);
  return split;
}

}  // namespace platform
