// Command-line switches. The arguments arrive already split by the shell, so
// a switch is a whole argument: a prefix character and a switch word (any
// case) with nothing else. Hence "x/Ar" and "/Arx" are files, and so is one
// argument "/Ar x" that holds a blank: it is not exactly the switch. Quotes
// are the shell's business; an argument that still holds a double quote is
// no switch either.

#include <strings.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>

#include "foundation/services_internal.h"
#include "foundation/solver_services.h"

namespace {

constexpr std::string_view kBatchPrefixes = "-/\\";
constexpr std::string_view kPlainPrefixes = "-/";

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The switch word of arg when arg begins with one of prefixes, else empty.
std::string_view SwitchWord(const std::string& arg, std::string_view prefixes) {
  if (arg.size() < 2 || prefixes.find(arg[0]) == std::string_view::npos) return {};
  return std::string_view(arg).substr(1);
}

bool IsSwitch(const std::string& arg, std::string_view prefixes, std::string_view word) {
  std::string_view found = SwitchWord(arg, prefixes);
  return !found.empty() && EqualsNoCase(found, word);
}

// "GPU" or "CPU", or "GPU" followed by ':' or '=' and a card number that
// the card selection reads.
bool IsGpuCpuSwitch(const std::string& arg) {
  std::string_view word = SwitchWord(arg, kPlainPrefixes);
  if (EqualsNoCase(word, "GPU") || EqualsNoCase(word, "CPU")) return true;
  return word.size() > 3 && EqualsNoCase(word.substr(0, 3), "GPU") &&
         (word[3] == ':' || word[3] == '=');
}

std::mutex g_ArgumentsMutex;
bool g_ArgumentsKept = false;          // guarded by g_ArgumentsMutex
std::vector<std::string> g_Arguments;  // guarded by g_ArgumentsMutex

// The arguments after the program name as the system started the process.
std::vector<std::string> ReadOwnCommandLine() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.emplace_back(all, start, end - start);
    start = end + 1;
  }
  if (!args.empty()) args.erase(args.begin());
  return args;
}

}  // namespace

int HasTimeSwitch(const std::vector<std::string>& args) {
  for (const std::string& arg : args)
    if (IsSwitch(arg, kPlainPrefixes, "Time")) return 1;
  return 0;
}

void ParseBatchSwitches(const std::vector<std::string>& args) {
  ClearAutoRun();
  ClearViewerSyncMode();
  ClearTimeReport();
  if (HasTimeSwitch(args)) SetTimeReport();
  for (const std::string& arg : args) {
    if (IsSwitch(arg, kBatchPrefixes, "Ar")) {
      SetAutoRun();
    } else if (IsSwitch(arg, kBatchPrefixes, "Arb")) {
      SetAutoRun();
      SetBatchCloseAlways();
    } else if (IsSwitch(arg, kBatchPrefixes, "D")) {
      SetAutoRun();
      SetBatchCloseAlways();
      SetViewerSyncMode();
    }
  }
  // A batch run that never finishes reports "stopped".
  SetRunResult(IsAutoRun() ? 3 : 0);
}

void SetProcessArguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  std::lock_guard<std::mutex> lock(g_ArgumentsMutex);
  g_Arguments = std::move(args);
  g_ArgumentsKept = true;
}

std::vector<std::string> GetProcessArguments() {
  std::lock_guard<std::mutex> lock(g_ArgumentsMutex);
  if (!g_ArgumentsKept) {
    g_Arguments = ReadOwnCommandLine();
    g_ArgumentsKept = true;
  }
  return g_Arguments;
}

int HasGpuCpuSwitch(const std::vector<std::string>& args) {
  for (const std::string& arg : args)
    if (IsGpuCpuSwitch(arg)) return 1;
  return 0;
}

int HasGpuCpuSwitch() {
  return HasGpuCpuSwitch(GetProcessArguments());
}

void services_internal::ResetSwitches() {
  std::lock_guard<std::mutex> lock(g_ArgumentsMutex);
  g_Arguments.clear();
  g_ArgumentsKept = false;
}
