/*
 * Fills the machine report from /proc text files and system calls. Reading the files is kept apart
 * from parsing, so the parsers take plain strings. Both parsers go through ValueOfLine. Each value
 * that cannot be read keeps the ComputerInfo default or yields nullopt.
 */
#include "platform/computer_info.h"

#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/memory.h"

namespace platform {

namespace {

// Text after "key" and its colon on the first line that begins with key.
std::optional<std::string> ValueOfLine(const std::string& text, const std::string& key) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // A prefix match: any line whose text begins with key is taken, and the colon is searched for
    // only after the key.
    if (line.compare(0, key.size(), key) != 0) continue;
    const size_t colon = line.find(':', key.size());
    if (colon == std::string::npos) continue;
    const size_t begin = line.find_first_not_of(" \t", colon + 1);
    // A key with a colon but nothing after it gives an empty string, which both callers treat as
    // missing.
    if (begin == std::string::npos) return std::string();
    // Searched over the whole line, which trims trailing blanks and CR; since begin exists, end is
    // at or after it.
    size_t end = line.find_last_not_of(" \t\r");
    return line.substr(begin, end + 1 - begin);
  }
  return std::nullopt;
}

std::string ReadWholeFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened streams nothing, so the text is empty and the parsers report
  // none.
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::string ProcessorNameFromCpuInfo(const std::string& cpuInfo, size_t maxLength) {
  std::optional<std::string> name = ValueOfLine(cpuInfo, "model name");
  if (!name || name->empty()) return "?";
  return name->substr(0, maxLength);
}

std::optional<double> PeakResidentFromStatus(const std::string& status) {
  std::optional<std::string> value = ValueOfLine(status, "VmHWM");
  if (!value || value->empty()) return std::nullopt;
  char* end = nullptr;
  // VmHWM reads like "1234 kB": strtoull stops at the space, giving 1234 × 1024 = 1263616 bytes.
  const unsigned long long kilobytes = std::strtoull(value->c_str(), &end, 10);
  if (end == value->c_str()) return std::nullopt;
  return static_cast<double>(kilobytes) * 1024.0;
}

std::optional<double> PeakResidentBytes() {
  return PeakResidentFromStatus(ReadWholeFile("/proc/self/status"));
}

ComputerInfo ReadComputerInfo() {
  ComputerInfo info;
  char host[256] = {};
  // Passing one byte less than the buffer keeps the last zeroed byte as a terminator even if the
  // name is truncated.
  if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') info.name = host;
  // The report's field holds at most 254 characters.
  info.processor = ProcessorNameFromCpuInfo(ReadWholeFile("/proc/cpuinfo"), 254);
  // hardware_concurrency returns 0 when the count is unknown, which leaves the default.
  info.logicalProcessors = std::thread::hardware_concurrency();
  struct sysinfo memory {};
  const bool haveSysinfo = sysinfo(&memory) == 0;
  // totalram is counted in units of mem_unit bytes; the product is taken in double.
  if (haveSysinfo) info.installedBytes = static_cast<double>(memory.totalram) * memory.mem_unit;
  const uint64_t available = AvailableMemoryBytes();
  // An unreadable /proc/meminfo gives a huge stand-in value: the free RAM then.
  if (available < UINT64_MAX / 2)
    info.availableBytes = static_cast<double>(available);
  else if (haveSysinfo)
    info.availableBytes = static_cast<double>(memory.freeram) * memory.mem_unit;
  return info;
}

}  // namespace platform
