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

#include "platform/opencl_api.h"
#include "solver/app/tests/document_run_support.h"
#include "solver/core/calculation/rect_node.h"

using namespace kor;
using namespace kor::core;

namespace {

namespace fs = std::filesystem;
using namespace kor::app::testing;
using Document = kor::app::testing::Document<CKorVXHRectNode>;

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

  const Outcome cardAlone = RunAlone<CKorVXHRectNode>(card);
  const Outcome processorAlone = RunAlone<CKorVXHRectNode>(processor);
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
