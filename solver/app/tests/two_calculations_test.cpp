// Two calculations in one process, each with its own host and settings, one
// on the card (OpenCL through PoCL) and one on the processor, with different
// output formats: run at the same time on two threads, each host receives
// only its own texts and each writes the files it writes alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "solver/core/calculation/rect_node.h"
#include "solver/core/host/tests/recording_host.h"

using namespace kor;
using namespace kor::core;

namespace {

namespace fs = std::filesystem;
using kor::core::RunSettings;
using kor::core::testing::RecordingHost;

std::map<std::string, std::string> TakeResultFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".tpl") continue;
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

HostTexts TimeFreeTexts(const RecordingHost& host) {
  HostTexts texts{{}, {}, host.pane2, host.console, host.lastRun};
  for (const std::string& t : host.pane0)
    if (t.find("ElapsTime") == std::string::npos) texts.pane0.push_back(t);
  for (const std::string& t : host.pane1)
    if (t.rfind("nT:", 0) != 0 || t.find("Time:") != std::string::npos) texts.pane1.push_back(t);
  return texts;
}

std::string Joined(const std::vector<std::string>& list) {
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

// A document's calculation: made and destroyed on the thread that owns the
// documents, its steps run by a worker.
class Document {
 public:
  explicit Document(const Calculation& c) : task_(c.task), calc_(host_, c.settings) {}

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
  RecordingHost host_;
  CKorVXHRectNode calc_;
  std::vector<std::string> computeTexts_;
  std::string error_;
};

Outcome RunAlone(const Calculation& c) {
  Document doc(c);
  doc.RunAllSteps();
  return doc.Take();
}

class TwoCalculations : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(KOR_TEST_TMP_DIR) / "two_calculations";
    fs::remove_all(root_);
  }

  // The matched line on a coarser grid: enough steps of time for both runs
  // to overlap, short under the sanitizers.
  fs::path Folder(const std::string& name) {
    const fs::path dir = root_ / name;
    fs::create_directories(dir);
    std::ifstream in(fs::path(KOR_TEST_DATA_DIR) / "matched_line.tpl", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string task = text.str();
    const size_t delta = task.find("DELTA 0.5;");
    if (delta != std::string::npos) task.replace(delta, 10, "DELTA 1;");
    std::ofstream(dir / "matched_line.tpl", std::ios::binary) << task;
    return dir / "matched_line.tpl";
  }

  fs::path root_;
};

TEST_F(TwoCalculations, AtTheSameTimeEachHostGetsItsOwnTextsAndEachRunItsOwnFiles) {
  Calculation card;
  card.task = Folder("card");
  card.settings.gpu.requestedCard = 0;
  card.settings.gpu.minNodes = 0;  // the small grid goes to the card as well
  card.settings.gpu.deviceType = CL_DEVICE_TYPE_ALL;
  card.settings.signalFormats.time = "%12.5e";
  card.settings.fieldFormat = "%10.3e";

  Calculation processor;
  processor.task = Folder("processor");
  processor.settings.signalFormats.stepNumber = "%6d";
  processor.settings.signalFormats.outgoing = "%18.10g";

  const Outcome cardAlone = RunAlone(card);
  const Outcome processorAlone = RunAlone(processor);
  ASSERT_EQ(cardAlone.error, "");
  ASSERT_EQ(processorAlone.error, "");
  ASSERT_FALSE(cardAlone.texts.pane0.empty());
  ASSERT_FALSE(cardAlone.texts.pane2.empty());
  ASSERT_EQ(cardAlone.computeTexts.size(), 1u);
  ASSERT_EQ(processorAlone.computeTexts, std::vector<std::string>{"CPU"});
  // The step says where it was calculated: without a device it stays on the processor.
  if (cardAlone.computeTexts[0].rfind("GPU", 0) != 0)
    GTEST_SKIP() << "no OpenCL device with double precision: " << cardAlone.computeTexts[0];
  // The two settings really make different files.
  for (const char* name : {"matched_line.t", "matched_line.ex"}) {
    ASSERT_TRUE(cardAlone.files.count(name)) << name;
    ASSERT_TRUE(processorAlone.files.count(name)) << name;
    EXPECT_NE(cardAlone.files.at(name).size(), processorAlone.files.at(name).size()) << name;
  }

  Document cardDoc(card), processorDoc(processor);
  std::thread cardThread([&] { cardDoc.RunAllSteps(); });
  std::thread processorThread([&] { processorDoc.RunAllSteps(); });
  cardThread.join();
  processorThread.join();
  const Outcome cardBoth = cardDoc.Take();
  const Outcome processorBoth = processorDoc.Take();

  EXPECT_EQ(cardBoth.error, "");
  EXPECT_EQ(processorBoth.error, "");
  EXPECT_EQ(cardBoth.computeTexts, cardAlone.computeTexts);
  EXPECT_EQ(processorBoth.computeTexts, processorAlone.computeTexts);
  EXPECT_TRUE(cardBoth.texts == cardAlone.texts) << Joined(cardBoth.texts.pane0) << "--- alone:\n"
                                                 << Joined(cardAlone.texts.pane0);
  EXPECT_TRUE(processorBoth.texts == processorAlone.texts)
      << Joined(processorBoth.texts.pane0) << "--- alone:\n"
      << Joined(processorAlone.texts.pane0);
  EXPECT_TRUE(cardBoth.files == cardAlone.files);
  EXPECT_TRUE(processorBoth.files == processorAlone.files);
}

}  // namespace
