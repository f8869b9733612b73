// kor_vxh's calculation with its time loop on the card (PoCL's processor
// device in the tests) against the same calculation on the processor: every
// result file the same bytes, for the H-mode examples and for a task with
// every block kind the card takes (ports driven by an expression and by a
// signal file, a dielectric, METAL, a MAGNETIC wall, an ABSORBER box, field
// frames and a frequency-domain window). Skipped where no OpenCL device with
// double precision exists.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "solver/app/tests/calculation_test_support.h"
#include "solver/app/tests/document_run_support.h"
#include "solver/app/tests/solver_process.h"
#include "solver/core/calculation/rect_node.h"
#include "solver/core/card/gpu_context.h"

using namespace kor;
using namespace kor::core;

namespace {

namespace fs = std::filesystem;
using namespace kor::app::testing;
using HDocument = Document<CKorVXHRectNodeH>;

const char* const kBusyText = "CPU (the card is busy with another calculation)";

fs::path Examples() {
  return (fs::path(KOR_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / "examples" / "h_mode")
      .lexically_normal();
}

fs::path Data() {
  return fs::path(KOR_TEST_DATA_DIR) / "h_mode";
}

RunSettings OnTheCard() {
  RunSettings s;
  s.gpu.requestedCard = 0;
  s.gpu.minNodes = 0;  // the small grids go to the card as well
  s.gpu.deviceType = CL_DEVICE_TYPE_ALL;
  return s;
}

bool AllOnTheCard(const std::vector<std::string>& computeTexts) {
  for (const std::string& t : computeTexts)
    if (t.rfind("GPU 0: ", 0) != 0) return false;
  return !computeTexts.empty();
}

bool NoDevice(const std::vector<std::string>& computeTexts) {
  return !computeTexts.empty() &&
         (computeTexts[0].find("libOpenCL") != std::string::npos ||
          computeTexts[0].find("no card with double precision") != std::string::npos);
}

class HModeCard : public CalculationFolderTest {
 protected:
  void TearDown() override {
    TheGpuContext().SetTransferChunkNodes(0);
    CalculationFolderTest::TearDown();
  }
  // The task (and the signal file it may read) in folder name of the test.
  fs::path Task(const fs::path& task, const std::string& name) {
    const fs::path dir = root_ / name;
    fs::create_directories(dir);
    fs::copy_file(task, dir / task.filename());
    fs::copy_file(fs::path(KOR_TEST_DATA_DIR) / "gauss_pulse.sig", dir / "gauss_pulse.sig");
    return dir / task.filename();
  }
};

TEST_F(HModeCard, EveryExampleAndEveryBlockKindGiveTheProcessorsFiles) {
  struct Case {
    fs::path task;
    int64_t chunkNodes;  // 0: the mode's
  } cases[] = {
      {Examples() / "h_dielectric_slab.tpl", 0},
      {Examples() / "h_line_ends.tpl", 0},
      {Examples() / "h_magnetic_line.tpl", 0},
      {Data() / "h_cavity.tpl", 0},
      {Data() / "h_card_blocks.tpl", 0},
      // 61 x 41 nodes in chunks of 1000: two whole chunks and one of 501.
      {Data() / "h_card_blocks.tpl", 1000},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.task.filename().string() + " chunk " + std::to_string(c.chunkNodes));
    const fs::path task = Task(c.task, "case" + std::to_string(i++));
    const Outcome processor = RunAlone<CKorVXHRectNodeH>({task, RunSettings{}});
    ASSERT_EQ(processor.error, "");
    ASSERT_GE(processor.files.size(), 2u);
    TheGpuContext().SetTransferChunkNodes(c.chunkNodes);
    const Outcome card = RunAlone<CKorVXHRectNodeH>({task, OnTheCard()});
    ASSERT_EQ(card.error, "");
    if (NoDevice(card.computeTexts)) GTEST_SKIP() << card.computeTexts[0];
    EXPECT_TRUE(AllOnTheCard(card.computeTexts)) << card.computeTexts[0];
    EXPECT_EQ(card.computeTexts.size(), processor.computeTexts.size());
    for (const auto& [name, bytes] : processor.files) {
      ASSERT_TRUE(card.files.count(name)) << name;
      EXPECT_TRUE(card.files.at(name) == bytes) << name << " differs between card and processor";
    }
    EXPECT_EQ(card.files.size(), processor.files.size());
  }
}

// A run stopped on the card has its state read back and the card given
// back: the next run goes on from there on the card and ends as the
// processor's uninterrupted run.
TEST_F(HModeCard, StopInMidRunReadsBackAndReleasesTheCard) {
  const fs::path task = Task(Data() / "h_card_blocks.tpl", "stopped");
  const Outcome processor = RunAlone<CKorVXHRectNodeH>({task, RunSettings{}});
  ASSERT_EQ(processor.error, "");

  const RunSettings settings = OnTheCard();
  StoppingHost host;
  CKorVXHRectNodeH calc(host, settings);
  host.calc = &calc;
  host.stopAt = "nT:100;";
  calc.LoadStep(task.string(), 1);
  calc.Run();
  ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
  EXPECT_EQ(calc.GetNT(), 100);
  calc.Run();
  ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
  EXPECT_GE(calc.GetNT(), calc.GetNTmax());
  int onCard = 0;
  for (const std::string& t : host.pane0) onCard += t.rfind("GPU 0: ", 0) == 0;
  if (onCard == 0) GTEST_SKIP() << "no OpenCL device with double precision";
  EXPECT_EQ(onCard, 2);  // the run after the stop found the card free
  const std::map<std::string, std::string> files = TakeResultFiles(task.parent_path());
  EXPECT_TRUE(files == processor.files);
}

// Holds its calculation, and the card with it, at the status text "nT:100;"
// until released.
class HoldingHost : public RecordingHost {
 public:
  void StatusPane1(const std::string& text) override {
    RecordingHost::StatusPane1(text);
    if (!held_ && text.rfind("nT:100;", 0) == 0) {
      held_ = true;
      reached.set_value();
      release.get_future().wait();
    }
  }
  std::promise<void> reached, release;

 private:
  bool held_ = false;
};

// Two documents want the card at once: the first holds it, the second
// calculates on the processor and says so; both give the processor's files.
TEST_F(HModeCard, TwoDocumentsWantTheCardAtOnce) {
  const fs::path first = Task(Data() / "h_card_blocks.tpl", "first");
  const fs::path second = Task(Examples() / "h_magnetic_line.tpl", "second");
  const Outcome firstAlone = RunAlone<CKorVXHRectNodeH>({first, RunSettings{}});
  const Outcome secondAlone = RunAlone<CKorVXHRectNodeH>({second, RunSettings{}});
  ASSERT_EQ(firstAlone.error, "");
  ASSERT_EQ(secondAlone.error, "");

  Document<CKorVXHRectNodeH, HoldingHost> holder({first, OnTheCard()});
  std::future<void> reached = holder.host().reached.get_future();
  std::thread thread([&] { holder.RunAllSteps(); });
  if (reached.wait_for(std::chrono::minutes(5)) != std::future_status::ready) {
    holder.host().release.set_value();  // never reached: the test fails below
    thread.join();
    FAIL() << "the first calculation did not reach nT:100";
  }
  HDocument other({second, OnTheCard()});
  other.RunAllSteps();
  holder.host().release.set_value();
  thread.join();
  const Outcome held = holder.Take();
  const Outcome refused = other.Take();

  ASSERT_EQ(held.error, "");
  ASSERT_EQ(refused.error, "");
  if (NoDevice(held.computeTexts)) GTEST_SKIP() << held.computeTexts[0];
  EXPECT_TRUE(AllOnTheCard(held.computeTexts)) << held.computeTexts[0];
  EXPECT_EQ(refused.computeTexts,
            std::vector<std::string>(secondAlone.computeTexts.size(), kBusyText));
  EXPECT_NE(std::find(refused.texts.pane0.begin(), refused.texts.pane0.end(), kBusyText),
            refused.texts.pane0.end());
  EXPECT_TRUE(held.files == firstAlone.files);
  EXPECT_TRUE(refused.files == secondAlone.files);
}

// kor_vxh as a process with "/GPU": below its own threshold of 150000 nodes
// it stays on the processor and says so in the time report; with
// KOR_GPU_MIN_NODES=0 it calculates on the card and writes the processor's
// files.
TEST_F(HModeCard, ProgramTakesTheCardWithItsThreshold) {
#ifdef __SANITIZE_ADDRESS__
  // The sanitizer runtime cannot tear down the OpenCL runtime's threads of a
  // whole program; the card path is checked in-process above.
  GTEST_SKIP() << "the whole-program card run is checked in the release build";
#endif
  const fs::path task = Task(Examples() / "h_magnetic_line.tpl", "program");
  const fs::path folder = task.parent_path();
  const std::string report = "h_magnetic_line.timing_H_linux64.txt";
  const std::vector<std::string> env = {
      "KOR_OPENCL_DEVICE_TYPE=all",
      std::string("POCL_CACHE_DIR=") + KOR_TEST_TMP_DIR + "/pocl_cache",
      "ASAN_OPTIONS=detect_leaks=0"};
  auto run = [&](const std::vector<std::string>& extraEnv) {
    std::vector<std::string> all = env;
    all.insert(all.end(), extraEnv.begin(), extraEnv.end());
    const ProcessResult r = RunSolver({"/Ar", "/Time", "/GPU", task.filename().string()}, folder,
                                      "", all, KOR_VXH_PATH);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string text = ReadAll(folder / report);
    fs::remove(folder / report);
    const size_t at = text.find(" Compute: ");
    return at == std::string::npos ? std::string()
                                   : text.substr(at + 10, text.find('\r', at) - at - 10);
  };
  // (40 / 0.5 + 2) x (7 / 0.5 + 2) = 82 x 16 nodes.
  EXPECT_EQ(run({}),
            "CPU (grid of 1312 nodes is below the GPU threshold 150000; KOR_GPU_MIN_NODES=0 forces "
            "the card)");
  const std::map<std::string, std::string> processor = TakeResultFiles(folder);
  const std::string card = run({"KOR_GPU_MIN_NODES=0"});
  if (card.find("libOpenCL") != std::string::npos ||
      card.find("no card with double precision") != std::string::npos)
    GTEST_SKIP() << card;
  EXPECT_EQ(card.rfind("GPU 0: ", 0), 0u) << card;
  EXPECT_TRUE(TakeResultFiles(folder) == processor);
}

}  // namespace
