/*
 * Tests the parsers that read the processor name and peak resident memory from text in the /proc
 * cpuinfo and status formats, then reads this machine live.
 */
#include "platform/computer_info.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ComputerInfo, ProcessorNameIsTheFirstModelNameLine) {
  struct Case {
    const char* cpuInfo;
    size_t maxLength;
    const char* name;
  };
  // Only the first model name line counts, cut to maxLength ("Long name" with 4 gives "Long"); a
  // missing or empty value yields "?".
  const Case cases[] = {
      {"processor\t: 0\nvendor_id\t: X\nmodel name\t: Test CPU @ 2.00GHz\nflags\t: a\n"
       "processor\t: 1\nmodel name\t: Other\n",
       254, "Test CPU @ 2.00GHz"},
      {"model name\t: Long name\n", 4, "Long"},
      {"processor\t: 0\nflags\t: a\n", 254, "?"},  // no such line (some architectures)
      {"model name\t:\n", 254, "?"},
      {"", 254, "?"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProcessorNameFromCpuInfo(c.cpuInfo, c.maxLength), c.name) << c.cpuInfo;
}

TEST(ComputerInfo, PeakResidentSetComesFromVmHwmInKilobytes) {
  // VmHWM of 2048 kB gives 2048 * 1024 = 2097152 bytes; the larger VmPeak is ignored.
  EXPECT_EQ(PeakResidentFromStatus("Name:\tx\nVmPeak:\t  9000 kB\nVmHWM:\t    2048 kB\n"),
            2048.0 * 1024);
  // Without a VmHWM line, or with no number in it, there is no value.
  EXPECT_EQ(PeakResidentFromStatus("Name:\tx\nVmRSS:\t 100 kB\n"), std::nullopt);
  EXPECT_EQ(PeakResidentFromStatus("VmHWM:\t kB\n"), std::nullopt);
}

TEST(ComputerInfo, ThisMachineHasAProcessorAndMemory) {
  // Values come from the real machine, so only their bounds can be checked.
  const ComputerInfo info = ReadComputerInfo();
  EXPECT_FALSE(info.name.empty());
  EXPECT_GT(info.logicalProcessors, 0u);
  EXPECT_GT(info.installedBytes, 0);
  EXPECT_GT(info.availableBytes, 0);
  EXPECT_LE(info.availableBytes, info.installedBytes);
  EXPECT_GT(PeakResidentBytes().value_or(0), 0);
}
