#pragma once
// A document's run of every step of a task in a test: the calculation made
// with its own recording host and settings, the texts that do not depend on
// the clock, the result files taken out of the task's folder and where each
// step was calculated.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "solver/core/host/run_settings.h"
#include "solver/core/host/tests/recording_host.h"

namespace kor::app::testing {

namespace fs = std::filesystem;
using kor::core::RunSettings;
using kor::core::testing::RecordingHost;

// The result files of a folder (all but the task and signal files it
// reads), removed from it.
inline std::map<std::string, std::string> TakeResultFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".tpl" || entry.path().extension() == ".sig") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  for (const auto& [name, bytes] : files) fs::remove(folder / name);
  return files;
}

// The texts a calculation gives whatever the clock says: the elapsed-time
// texts of pane 0 ("Run Step 1  ElapsTime: ..") and the loop's closing
// pane-1 text ("nT:%d;%ld;%lg", seconds) are left out.
struct HostTexts {
  std::vector<std::string> pane0, pane1, pane2, console, lastRun;
  bool operator==(const HostTexts&) const = default;
};

inline HostTexts TimeFreeTexts(const RecordingHost& host) {
  HostTexts texts{{}, {}, host.pane2, host.console, host.lastRun};
  for (const std::string& t : host.pane0)
    if (t.find("ElapsTime") == std::string::npos) texts.pane0.push_back(t);
  for (const std::string& t : host.pane1)
    if (t.rfind("nT:", 0) != 0 || t.find("Time:") != std::string::npos) texts.pane1.push_back(t);
  return texts;
}

inline std::string Joined(const std::vector<std::string>& list) {
  std::string all;
  for (const std::string& t : list) all += t + "\n";
  return all;
}

struct Calculation {
  fs::path task;
  RunSettings settings;
};

struct Outcome {
  HostTexts texts;
  std::map<std::string, std::string> files;
  std::vector<std::string> computeTexts;  // per step: where it was calculated
  std::string error;
};

// A document's calculation (CKorVXHRectNode or CKorVXHRectNodeH): made and
// destroyed on the thread that owns the documents, its steps run by a
// worker. Host is a RecordingHost.
template <class Calc, class Host = RecordingHost>
class Document {
 public:
  explicit Document(const Calculation& c) : task_(c.task), calc_(host_, c.settings) {}
  Host& host() { return host_; }
  Calc& calc() { return calc_; }

  // Every step of the task on the calling thread.
  void RunAllSteps() {
    const int count = calc_.CountSteps(task_.string());
    if (count < 1) error_ = "no step: " + calc_.GetErrorText();
    for (int step = 1; step <= count && error_.empty(); ++step) {
      calc_.LoadStep(task_.string(), step);
      if (!calc_.HasError()) calc_.Run();
      if (calc_.HasError()) error_ = calc_.GetErrorText();
      std::lock_guard<std::mutex> lock(calc_.TimeLog().lock);
      if (!calc_.TimeLog().finished.empty())
        computeTexts_.push_back(calc_.TimeLog().finished.back().computeText);
    }
  }

  Outcome Take() {
    return {TimeFreeTexts(host_), TakeResultFiles(task_.parent_path()), computeTexts_, error_};
  }

 private:
  fs::path task_;
  Host host_;
  Calc calc_;
  std::vector<std::string> computeTexts_;
  std::string error_;
};

template <class Calc>
Outcome RunAlone(const Calculation& c) {
  Document<Calc> doc(c);
  doc.RunAllSteps();
  return doc.Take();
}
}  // namespace kor::app::testing
