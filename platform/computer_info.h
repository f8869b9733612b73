#pragma once
// What the calculation-time report says about the machine: its name, its
// processor, its memory and the process's peak memory. Each value that
// cannot be read is marked as such; nothing here fails.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct ComputerInfo {
  std::string name = "?";       // host name
  std::string processor = "?";  // "model name" of the first processor
  unsigned logicalProcessors = 0;
  double installedBytes = 0;  // physical memory
  double availableBytes = 0;  // "MemAvailable"
};

// The values of this machine now.
ComputerInfo ReadComputerInfo();

// The "model name" value of a /proc/cpuinfo text, at most maxLength
// characters; "?" when there is none.
std::string ProcessorNameFromCpuInfo(const std::string& cpuInfo, size_t maxLength);

// Peak resident set of this process ("VmHWM" of /proc/self/status) in
// bytes; none when unreadable.
std::optional<double> PeakResidentBytes();

// The "VmHWM" value of a /proc/<pid>/status text in bytes; none without it.
std::optional<double> PeakResidentFromStatus(const std::string& status);

}  // namespace platform
