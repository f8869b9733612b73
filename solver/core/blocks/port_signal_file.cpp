#include "solver/core/blocks/port_signal_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "platform/c_locale.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "platform/text_lines.h"

namespace kor::core {

using platform::FormatC;

bool PortSignalFilePath(const std::string& signalText, const std::string& taskFolder,
                        int blockNumber, std::string& path, CKorLibError& error) {
  path.clear();
  if (error.IsError() || signalText.empty() || signalText[0] != '[') return false;
  const size_t close = signalText.find(']', 1);
  if (close == std::string::npos) {
    error.SetErrorString(FormatC("missing ] or bad [ in signal expression {%s} for block %d",
                                 signalText.c_str(), blockNumber));
    return false;
  }
  std::string name = platform::ForwardSlashes(signalText.substr(1, close - 1));
  if (name.find('.') == std::string::npos) name += ".sig";
  path = platform::ResolveInFolder(taskFolder, name);
  return true;
}

void ReadPortSignalFile(PortSignalSamples& samples, int blockNumber, CKorLibError& error) {
  samples.times.clear();
  samples.values.clear();
  samples.freqText.clear();
  if (error.IsError()) return;
  // A FIFO or a device (/dev/zero) would block or never end: refused as a
  // file that does not open.
  bool notRegular = false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      platform::OpenRegularFile(samples.path, &notRegular), &std::fclose);
  if (!file) {
    error.SetErrorString(FormatC("can not open signal file {%s} for block %d%s",
                                 samples.path.c_str(), blockNumber,
                                 notRegular ? ": not a regular file" : ""));
    return;
  }
  // Line by line, each line whole (cutting a long line at a fixed length
  // would read its rest as made-up samples). Reading ends once a bad
  // sample is found and two samples are counted, so a huge file of junk is
  // refused at once; fewer than two samples is still the error that wins.
  int lineNumber = 0;
  size_t sampleLines = 0;
  std::string firstError;
  std::string line;
  try {
    while (platform::ReadLine(file.get(), line)) {
      ++lineNumber;
      if (line.starts_with("#FREQ")) {
        samples.freqText = line.substr(5);
        continue;
      }
      if (line.starts_with("!") || line.starts_with("#")) continue;
      double time = 0.0, value = 0.0;
      if (platform::SscanfC(line.c_str(), "%lg %lg", &time, &value) != 2) continue;
      ++sampleLines;
      if (firstError.empty()) {
        // "nan" and "inf" read as numbers; the excitation would carry them
        // into every node of the grid.
        if (!(std::isfinite(time) && std::isfinite(value))) {
          firstError = FormatC("bad number in signal file {%s} at line %d", samples.path.c_str(),
                               lineNumber);
        } else if (!samples.times.empty() && !(time > samples.times.back())) {
          firstError = FormatC("time is not increasing in signal file {%s} at line %d",
                               samples.path.c_str(), lineNumber);
        } else {
          samples.times.push_back(time);
          samples.values.push_back(value);
        }
      }
      if (!firstError.empty() && sampleLines >= 2) break;
    }
  } catch (const std::bad_alloc&) {
    error.SetErrorString(FormatC("not enough memory for signal file {%s}", samples.path.c_str()));
  }
  if (!error.IsError() && sampleLines < 2) {
    error.SetErrorString(FormatC("signal file {%s} for block %d has less than 2 points",
                                 samples.path.c_str(), blockNumber));
  } else if (!error.IsError() && !firstError.empty()) {
    error.SetErrorString(firstError);
  }
  if (error.IsError()) {
    samples.times.clear();
    samples.values.clear();
  }
}

double InterpolatePortSignal(const PortSignalSamples& samples, double s) {
  const std::vector<double>& t = samples.times;
  const std::vector<double>& v = samples.values;
  if (t.size() < 2 || s < t.front() || s > t.back()) return 0.0;
  size_t lo = 0, hi = t.size() - 1;
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    if (t[mid] <= s)
      lo = mid;
    else
      hi = mid;
  }
  if (t[hi] - t[lo] <= 0) return v[lo];
  return v[lo] + (v[hi] - v[lo]) * (s - t[lo]) / (t[hi] - t[lo]);
}

std::string PortSignalPhaseWarning(int blockNumber, const std::string& phaseText,
                                   const std::string& path) {
  if (phaseText.find_first_not_of(" \t") == std::string::npos ||
      platform::IsZeroNumberText(phaseText))
    return {};
  return FormatC(
      "WARNING: block %d: the phase {%s} is not used, the signal comes from the file {%s}",
      blockNumber, phaseText.c_str(), path.c_str());
}

}  // namespace kor::core
