#include "solver/core/blocks/port_signal_file.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/c_locale.h"
#include "platform/paths.h"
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
  std::string text;
  bool opened = false;
  try {
    opened = platform::ReadWholeFile(samples.path, text);
  } catch (const std::bad_alloc&) {
    error.SetErrorString(FormatC("not enough memory for signal file {%s}", samples.path.c_str()));
    return;
  }
  if (!opened) {
    error.SetErrorString(
        FormatC("can not open signal file {%s} for block %d", samples.path.c_str(), blockNumber));
    return;
  }
  int lineNumber = 0;
  int badLine = 0;
  int notFiniteLine = 0;
  std::string line;
  auto readLine = [&](std::string_view view) {
    ++lineNumber;
    if (view.starts_with("#FREQ")) {
      samples.freqText = std::string(view.substr(5));
      return;
    }
    if (view.starts_with("!") || view.starts_with("#")) return;
    line.assign(view);
    double time = 0.0, value = 0.0;
    if (platform::SscanfC(line.c_str(), "%lg %lg", &time, &value) != 2) return;
    // "nan" and "inf" read as numbers; the excitation would carry them
    // into every node of the grid.
    if (notFiniteLine == 0 && !(std::isfinite(time) && std::isfinite(value)))
      notFiniteLine = lineNumber;
    if (badLine == 0 && !samples.times.empty() && !(time > samples.times.back()))
      badLine = lineNumber;
    samples.times.push_back(time);
    samples.values.push_back(value);
  };
  try {
    // Whole lines: cutting a long line at a fixed length would read its
    // rest as made-up samples.
    platform::ForEachLine(text, readLine);
  } catch (const std::bad_alloc&) {
    samples.times.clear();
    samples.values.clear();
    error.SetErrorString(FormatC("not enough memory for signal file {%s}", samples.path.c_str()));
    return;
  }
  if (samples.times.size() < 2) {
    error.SetErrorString(FormatC("signal file {%s} for block %d has less than 2 points",
                                 samples.path.c_str(), blockNumber));
  } else if (notFiniteLine != 0 && (badLine == 0 || notFiniteLine <= badLine)) {
    error.SetErrorString(
        FormatC("bad number in signal file {%s} at line %d", samples.path.c_str(), notFiniteLine));
  } else if (badLine != 0) {
    error.SetErrorString(FormatC("time is not increasing in signal file {%s} at line %d",
                                 samples.path.c_str(), badLine));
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
  const size_t first = phaseText.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = phaseText.find_last_not_of(" \t");
  const std::string number = phaseText.substr(first, last - first + 1);
  char* end = nullptr;
  const double value = platform::StrtodC(number.c_str(), &end);
  if (end && *end == '\0' && value == 0.0) return {};
  return FormatC(
      "WARNING: block %d: the phase {%s} is not used, the signal comes from the file {%s}",
      blockNumber, phaseText.c_str(), path.c_str());
}

}  // namespace kor::core
