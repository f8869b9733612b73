// A step with every block kind, built from block texts by the step's block
// building and run with the hooks it makes, on the processor and on the card
// (PoCL's processor device in the tests): the signal file and the field
// frames must be the same bytes. Skipped where no OpenCL device with double
// precision exists.
//
// The step (mm, 10 GHz, grid 42 x 32): a conducting-ended port at the left
// driven by an expression, a MAGNETIC port at the right driven by a ".sig"
// file and lying inside an ABSORBER, a third port at the top; dielectric,
// plasma, magnetised plasma and lossy rectangles; a METAL post, a METAL
// circle, a MAGNETIC wall along the bottom and an ABSORBER triangle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/fields/field_file_header.h"
#include "foundation/sections/block_list.h"
#include "foundation/sections/block_type_code.h"
#include "foundation/sections/indan_param.h"
#include "foundation/sections/input_side.h"
#include "solver/core/blocks/node_diel.h"
#include "solver/core/blocks/step_blocks.h"
#include "solver/core/card/gpu_time_step.h"
#include "solver/core/features/block_hooks.h"
#include "solver/core/features/signal_line_hook.h"
#include "solver/core/loop/init_node_array.h"
#include "solver/core/loop/node_admittance.h"
#include "solver/core/loop/tests/test_support.h"
#include "solver/core/results/field_file_writer.h"
#include "solver/core/results/open_file_table.h"
#include "solver/core/results/signal_file_writer.h"

using namespace kor;

namespace {

using namespace kor::core;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool SameBits(const double* a, const double* b, int64_t count) {
  return std::memcmp(a, b, static_cast<size_t>(count) * sizeof(double)) == 0;
}

// Writes a field frame with the real writer at every fifth step of time and
// keeps the bytes of each frame.
class FrameFileHook final : public XHook, public GpuCardHook {
 public:
  FrameFileHook(std::string path, FieldFileHeader grid)
      : path_(std::move(path)), grid_(std::move(grid)) {}
  unsigned Methods() const override { return kHookWriteOutput; }
  void WriteOutput(const Context& ctx) override {
    if (!NeedsHostState(ctx)) return;
    FieldFileHeader header = grid_;
    header.stepNumber = ctx.nT;
    header.time = ctx.t;
    WriteFieldFile(path_, FormatFieldFileHeader(header),
                   ctx.state->level[XModeTraits::WrittenLevel(ctx.phase)], 1, header.nX, header.nY,
                   "", FieldHandOff{});
    frames.push_back(ReadBytes(path_));
  }
  std::string AddCardRecords(GpuStepRecords&) const override { return {}; }
  bool NeedsHostState(const XPhaseContext& ctx) const override { return ctx.nT % 5 == 4; }

  std::vector<std::string> frames;

 private:
  std::string path_;
  FieldFileHeader grid_;
};

const char* const kParamLines[] = {"LONG_UNIT mm;", "TIME_UNIT ns;", "FREQ_UNIT GHz;", "X_MIN 0;",
                                   "X_MAX 40;",     "Y_MIN 0;",      "Y_MAX 30;",      "DELTA 1;",
                                   "TIME 0; 0.5;",  "FREQ 10;"};

struct BlockText {
  const char* text;  // the block's lines
  double x0, y0;     // link position, mm
};

// In block order; later blocks win where blocks share nodes.
const BlockText kBlocks[] = {
    {"INPUT_X ; 4; 26; 0; 1; 1; 0;\n", 0, 0},
    {"INPUT_X MAGNETIC; 4; 26; 0; 1; [drive]; 0;\n", 40, 0},
    {"INPUT_Y ; 4; 26; 0; 1; 0.5*(1+t*f); 0.5;\n", 0, 30},
    {"RECT_STAT 2.5; 8; 14; 4; 12;\n", 0, 0},
    {"RECT_STAT_N 1e17; 8; 14; 16; 24;\n", 0, 0},
    {"RECT_STAT_N 2e17; 18; 26; 4; 12;\n", 0, 0},
    {"RECT_STAT_B 0.3; 18; 26; 4; 12;\n", 0, 0},
    {"RECT_STAT 1.5; 18; 26; 16; 24;\n", 0, 0},
    {"RECT_STAT_S 0.02; 18; 26; 16; 24;\n", 0, 0},
    {"RECT_STAT_Y 0.01; 18; 26; 16; 24;\n", 0, 0},
    {"RECT_STAT METAL; 30; 31; 20; 31;\n", 0, 0},
    {"CIRCLE_STAT METAL; 0; 2; 0; 6.28;\n", 30, 12},
    {"RECT_STAT MAGNETIC; 0; 41; 0; 1;\n", 0, 0},
    {"RECT_STAT ABSORBER; 36; 41; 0; 31;\n", 0, 0},
    {"POLYGON_STAT ABSORBER;\nL 28; 3;\nL 34; 3;\nL 34; 8;\n", 0, 0},
};

// The step built onto its grid, with the hooks a calculation makes.
class EveryBlockStep {
 public:
  // The task folder is folderName under the test folder; runs one after
  // the other in the same folder write files of the same names.
  explicit EveryBlockStep(const std::string& folderName)
      : folder_(std::string(KOR_TEST_TMP_DIR) + "/" + folderName),
        signalPath_(folder_ + "/every_block.t"),
        fieldPath_(folder_ + "/every_block.ex") {}

  void Build() {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ + "/drive.sig", std::ios::binary)
        << "#FREQ 10\r\n! a ramp, then a triangle\r\n0 0\r\n0.05 1\r\n0.1 -1\r\n0.2 0.5\r\n"
           "0.4 0\r\n";
    CKorLibError& e = error;
    param_.ClearSeenMask();
    for (const char* line : kParamLines) param_.ParseLine(line, e);
    param_.Validate(e);
    ASSERT_FALSE(e.IsError()) << e.GetText();
    FillParameters();
    ASSERT_TRUE(InitNodeArray(params.nX, params.nY, state, medium, e)) << e.GetText();

    int number = 0;
    for (const BlockText& b : kBlocks) {
      ++number;
      list_.AddBlockLine("BLOCK " + std::to_string(number) + ";\n" + b.text, e, &param_);
      const double x0 = b.x0 * 1e-3, y0 = b.y0 * 1e-3;
      list_.SetLinkPosition(number, x0, y0, e);
      ASSERT_FALSE(e.IsError()) << number << ": " << e.GetText();
      CKorVXH_BlockList* entry = list_.FindBlock(number);
      entry->SetBlockType(InputSideType(entry->GetBlockType(), x0, y0, param_));
    }
    number = 0;
    for (CKorVXH_BlockList* entry = &list_; entry && entry->GetNext(); entry = entry->GetNext())
      BuildBlock(entry, ++number);
    ASSERT_EQ(number, static_cast<int>(std::size(kBlocks)));
    ASSERT_FALSE(e.IsError()) << e.GetText();

    AdmittanceSetup setup{params.freqHz, params.dT, params.dDelta, number};
    ASSERT_TRUE(SetNodeAdmittance(medium, setup, running, messages, e)) << e.GetText();
    SetWallLoads(blocks_, medium, params.freqHz, params.dDelta);
    MakeSignalFile();
    MakeHooks();
  }

  // Runs to nTmax on the processor, or through the card decision.
  LoopEnd Run(int nTmax, GpuContext* card, std::string* status = nullptr) {
    params.nTmax = nTmax;
    if (!loop_)
      loop_ =
          std::make_unique<TimeLoop<XModeTraits>>(state, medium, params, running, error, messages);
    if (!card) {
      loop_->SetHooks(hooks_);
      return loop_->RunTimeLoop();
    }
    GpuSettings settings;
    settings.requestedCard = 0;
    settings.minNodes = 0;
    settings.deviceType = CL_DEVICE_TYPE_ALL;
    std::string text;
    const LoopEnd end = RunTimeLoopOnCardOrProcessor(*loop_, state, medium, params, hooks_, *card,
                                                     settings, messages, error, text);
    if (status) *status = text;
    return end;
  }

  std::string SignalBytes() {
    CloseOutputFile(signalPath_, this);
    return ReadBytes(signalPath_);
  }
  const std::vector<std::string>& Frames() const { return frames_->frames; }
  const double* Slot(int j) { return &state.View().Slot(j, 0); }
  int64_t NodeCount() const { return static_cast<int64_t>(params.nX) * params.nY; }
  bool HasMagnetisedPlasma() const {
    const double* y = medium.AdmittanceTable()->y;
    for (int64_t m = 0; m < medium.MediumCount(); ++m)
      if (y[6 * m + 3] != 0.0) return true;
    return false;
  }
  int PortCount() const { return portCount_; }
  int WallCount() const { return static_cast<int>(blocks_.walls.size()); }
  int MetalCount() const {
    return static_cast<int>(
        std::count_if(blocks_.records.begin(), blocks_.records.end(),
                      [](const auto& r) { return r->typeCode == kBlockMetal; }));
  }

  ScopedExpressionContext context;
  StepParameters params;
  NodeStateArrays<XModeTraits> state;
  NodeMedium<XModeTraits> medium;
  std::atomic<int> running{1};
  CKorLibError error;
  kor::core::testing::RecordingMessages messages;

 private:
  void FillParameters() {
    params.stepNumber = 1;
    params.nTmax = param_.GetStepCount();
    params.nX = param_.GetNX();
    params.nY = param_.GetNY();
    params.dDelta = param_.GetDelta();
    params.dT = param_.GetTimeStep();
    params.tStart = param_.GetTmin();
    param_.GetBounds(params.xMin, params.xMax, params.yMin, params.yMax);
    params.freqHz = param_.GetFreq();
    params.timeUnitName = param_.GetUnitName(UnitKind::kTime);
    params.timeUnitFactor = param_.GetTimeUnitFactor();
  }

  // Every block goes through the step's block building.
  void BuildBlock(CKorVXH_BlockList* entry, int number) {
    BlockBuildContext<XModeTraits> context;
    context.param = &param_;
    context.medium = &medium;
    context.running = &running;
    context.taskFolder = folder_;
    context.messages = &messages;
    BuildStepBlock(entry, context, blocks_, error);
    ASSERT_FALSE(error.IsError()) << "block " << number << ": " << error.GetText();
    const StepBlocks::Ref& built = blocks_.order.back();
    if (built.kind == StepBlocks::Kind::kWall) {
      ASSERT_FALSE(blocks_.walls[built.index].nodes.empty()) << number;
    }
    const bool metal = built.kind == StepBlocks::Kind::kRecord &&
                       blocks_.records[built.index]->typeCode == kBlockMetal;
    if (metal) {
      ASSERT_GT(blocks_.records[built.index]->nodeCount, 0) << number;
    }
  }

  void MakeSignalFile() {
    CreateSignalFile(signalPath_, fieldPath_, folder_ + "/unused.top", params.freqHz, this, error);
    WriteSignalHeaderPorts(signalPath_, this, PortHeaders(blocks_), params.dDelta, params.freqHz,
                           param_.GetFreqUnitFactor(), error);
    ASSERT_FALSE(error.IsError()) << error.GetText();
  }

  // The hook order of a step: signal line, then the blocks in block order,
  // then the field frames.
  void MakeHooks() {
    const PortSignalSink sink{signalPath_, this, SignalFileFormats{}, nullptr};
    portCount_ = static_cast<int>(blocks_.ports.size());
    owned_.push_back(std::make_unique<SignalLineHook>(sink));
    AppendBlockHooks(blocks_, medium, sink, owned_);
    FieldFileHeader grid;
    grid.delta = params.dDelta;
    grid.xMin = params.xMin;
    grid.yMin = params.yMin;
    grid.nX = params.nX;
    grid.nY = params.nY;
    auto frames = std::make_unique<FrameFileHook>(fieldPath_, grid);
    frames_ = frames.get();
    owned_.push_back(std::move(frames));
    for (auto& h : owned_) hooks_.push_back(h.get());
  }

  std::string folder_, signalPath_, fieldPath_;
  CKorVXH_IndanParam param_;
  CKorVXH_BlockList list_;
  StepBlocks blocks_;
  int portCount_ = 0;
  std::vector<std::unique_ptr<XHook>> owned_;
  std::vector<XHook*> hooks_;
  FrameFileHook* frames_ = nullptr;
  std::unique_ptr<TimeLoop<XModeTraits>> loop_;
};

std::string FirstDifference(const std::string& a, const std::string& b) {
  const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  const size_t offset = static_cast<size_t>(at.first - a.begin());
  return "first difference at byte " + std::to_string(offset) + ": {" + a.substr(offset, 40) +
         "} against {" + b.substr(offset, 40) + "}";
}

bool NoDevice(const std::string& status) {
  return status.find("libOpenCL") != std::string::npos ||
         status.find("no card with double precision") != std::string::npos;
}

// The processor's run of the whole step: its signal file, frames and state.
struct Reference {
  std::string signal;
  std::vector<std::string> frames;
  std::vector<double> slots[6];
  int steps = 0;
};

class GpuEveryBlockTest : public ::testing::Test {
 protected:
  void TearDown() override { card_.Release(); }

  // The runs of one test share a task folder, named after the test so that
  // tests running at the same time never share files.
  static std::string TaskFolder() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  void RunReference() {
    EveryBlockStep cpu(TaskFolder());
    cpu.Build();
    if (HasFatalFailure()) return;
    ASSERT_EQ(cpu.PortCount(), 3);
    ASSERT_EQ(cpu.WallCount(), 3);
    ASSERT_EQ(cpu.MetalCount(), 2);
    ASSERT_TRUE(cpu.HasMagnetisedPlasma());
    reference_.steps = cpu.params.nTmax;
    ASSERT_GT(reference_.steps, 100);
    ASSERT_EQ(cpu.Run(reference_.steps, nullptr), LoopEnd::kCompleted) << cpu.error.GetText();
    reference_.signal = cpu.SignalBytes();
    reference_.frames = cpu.Frames();
    for (int j = 0; j < 6; ++j)
      reference_.slots[j].assign(cpu.Slot(j), cpu.Slot(j) + cpu.NodeCount());
    // The run did something everywhere it should: a line per step of time
    // after the head, a field that is finite and not zero.
    EXPECT_GT(std::count(reference_.signal.begin(), reference_.signal.end(), '\n'),
              reference_.steps);
    double peak = 0.0;
    for (double v : reference_.slots[0]) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.0);
    EXPECT_TRUE(std::isfinite(peak));
  }

  // Runs on the card to nTmax; false (test skipped) without a device.
  bool RunOnCard(EveryBlockStep& step, int nTmax) {
    std::string status;
    const LoopEnd end = step.Run(nTmax, &card_, &status);
    if (NoDevice(status)) return false;
    EXPECT_EQ(status.rfind("GPU", 0), 0u) << status;
    EXPECT_EQ(end, LoopEnd::kCompleted) << step.error.GetText();
    return true;
  }

  void ExpectReference(EveryBlockStep& step) {
    const std::string signal = step.SignalBytes();
    EXPECT_TRUE(signal == reference_.signal) << FirstDifference(reference_.signal, signal);
    ASSERT_EQ(reference_.frames.size(), static_cast<size_t>(reference_.steps / 5));
    ASSERT_EQ(step.Frames().size(), reference_.frames.size());
    for (size_t f = 0; f < reference_.frames.size(); ++f) {
      if (step.Frames()[f] == reference_.frames[f]) continue;
      ADD_FAILURE() << "frame " << f << " and later differ";
      break;
    }
    for (int j = 0; j < 6; ++j)
      EXPECT_TRUE(SameBits(step.Slot(j), reference_.slots[j].data(), step.NodeCount()))
          << "slot " << j;
  }

  GpuContext card_;
  Reference reference_;
};

TEST_F(GpuEveryBlockTest, CardWritesTheProcessorsSignalFileAndFrames) {
  RunReference();
  if (HasFatalFailure()) return;
  EveryBlockStep card(TaskFolder());
  card.Build();
  if (HasFatalFailure()) return;
  if (!RunOnCard(card, reference_.steps)) GTEST_SKIP() << "no OpenCL device with double precision";
  ExpectReference(card);
}

// The wall history crosses in both directions: a run begun on the
// processor, continued on the card and finished on the processor (as a
// stopped step resumed elsewhere) gives the uninterrupted run's bytes.
TEST_F(GpuEveryBlockTest, ProcessorCardProcessorGivesTheUninterruptedRun) {
  RunReference();
  if (HasFatalFailure()) return;
  EveryBlockStep mixed(TaskFolder());
  mixed.Build();
  if (HasFatalFailure()) return;
  const int first = reference_.steps / 3, second = 2 * reference_.steps / 3;
  ASSERT_EQ(mixed.Run(first, nullptr), LoopEnd::kCompleted) << mixed.error.GetText();
  if (!RunOnCard(mixed, second)) GTEST_SKIP() << "no OpenCL device with double precision";
  ASSERT_EQ(mixed.Run(reference_.steps, nullptr), LoopEnd::kCompleted) << mixed.error.GetText();
  ExpectReference(mixed);
}

}  // namespace
