/*
 * Parses the solver's command line into a CommandLine. Toolkit options are split off first; each
 * word before switchesEnd that matches a switch sets flags, and the first other word becomes the
 * task file, while later words are ignored. Switch words are matched case-insensitively: Ar, Arb
 * and D also accept a backslash prefix, whereas Time, CPU and GPU accept only - or /. Only the
 * first GPU switch chooses the card.
 */
#include "solver/app/command_line.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/toolkit_options.h"

namespace kor::app {

namespace {

constexpr std::string_view kBatchPrefixes = "-/\\";
constexpr std::string_view kPlainPrefixes = "-/";

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The switch word of arg when arg begins with one of prefixes, else empty.
std::string_view SwitchWord(const std::string& arg, std::string_view prefixes) {
  // A lone prefix such as "-" is not a switch.
  if (arg.size() < 2 || prefixes.find(arg[0]) == std::string_view::npos) return {};
  return std::string_view(arg).substr(1);
}

// The card of a "GPU", "GPU:n" or "GPU=n" word; none for any other word.
std::optional<int> GpuSwitchCard(std::string_view word) {
  if (word.size() < 3 || !EqualsNoCase(word.substr(0, 3), "GPU")) return std::nullopt;
  if (word.size() == 3) return 0;
  if (word[3] != ':' && word[3] != '=') return std::nullopt;
  const std::string number(word.substr(4));
  const long card = std::strtol(number.c_str(), nullptr, 10);
  // strtol gives 0 for text with no digits, so "GPU:" and "GPU=x" select card 0; values beyond int
  // are clamped.
  return static_cast<int>(std::clamp<long>(card, INT_MIN, INT_MAX));
}

// Sets the flag that arg switches on; false when arg is no switch.
bool TakeSwitch(const std::string& arg, CommandLine& line) {
  const std::string_view batch = SwitchWord(arg, kBatchPrefixes);
  if (EqualsNoCase(batch, "Ar")) {
    line.autoRun = true;
    return true;
  }
  if (EqualsNoCase(batch, "Arb")) {
    line.autoRun = line.closeAlways = true;
    return true;
  }
  if (EqualsNoCase(batch, "D")) {
    line.autoRun = line.closeAlways = line.viewerSync = true;
    return true;
  }
  const std::string_view word = SwitchWord(arg, kPlainPrefixes);
  if (EqualsNoCase(word, "Time")) {
    line.timeReport = true;
    return true;
  }
  if (EqualsNoCase(word, "CPU")) {
    line.cpuSwitch = true;
    return true;
  }
  if (std::optional<int> card = GpuSwitchCard(word)) {
    if (!line.gpuCard) line.gpuCard = card;
    return true;
  }
  return false;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  platform::SplitWords split = platform::SplitToolkitOptions(args, 0);
  CommandLine line;
  line.toolkitArguments = std::move(split.toolkit);
  bool haveFile = false;
  for (size_t i = 0; i < split.own.size(); ++i) {
    const std::string& arg = split.own[i];
    // A switch word is consumed, and it is recognised even after the task file; any other word
    // sets taskFile only while none is set.
    if ((i < split.switchesEnd && TakeSwitch(arg, line)) || haveFile) continue;
    line.taskFile = arg;
    haveFile = true;
  }
  return line;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // argv[0] is skipped here and kept as programPath; a null entry becomes an empty word.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  CommandLine line = ParseCommandLine(args);
  if (argc > 0 && argv[0]) line.programPath = argv[0];
  return line;
}

}  // namespace kor::app
