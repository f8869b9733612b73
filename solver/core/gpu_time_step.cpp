/*
 * Runs the X-mode time loop on the card or on the processor. BuildGpuStepRecords lends the
 * processor's arrays and medium table to the card and lets each GpuCardHook add its nodes; a hook
 * that acts around the node pass without a card path refuses the card.
 * RunTimeLoopOnCardOrProcessor hands these records to GpuContext::Start. It then installs a
 * StatusAfterRunStep runner, which shows the decision and forwards each turn to a GpuTurnRunner or
 * to the loop's processor step. GpuTurnRunner keeps the fixed order of one step: ports, host
 * hooks, node pass, boundaries, optional download, then output and accumulation.
 */
#include "solver/core/gpu_time_step.h"

#include <optional>

#include "solver/core/calc_time_log.h"
#include "solver/core/calculation_host.h"

namespace kor::core {

namespace {

// The kernels index the table as table + 6 * medium, so each SNodeAdmittance must be exactly six
// doubles with no padding.
static_assert(sizeof(SNodeAdmittance) == 6 * sizeof(double),
              "the card reads the medium table as six doubles per medium");

// On the card, these methods are carried out by the kernels and the port transfers. A hook that
// has any of them but is not a GpuCardHook cannot take part, so the card is refused.
constexpr unsigned kCardReplacedMethods =
    kHookRestoreAfterNodePass | kHookUpdateBoundaries | kHookRestoreAfterBoundaries;
constexpr unsigned kPortMethods = kHookExcite | kHookSaveBeforeNodePass;

}  // namespace

GpuStepRecords BuildGpuStepRecords(NodeStateArrays<XModeTraits>& state,
                                   const NodeMedium<XModeTraits>& medium,
                                   const std::vector<XHook*>& hooks) {
  GpuStepRecords records;
  const SNodeState view = state.View();
  GpuGrid& grid = records.grid;
  grid.nX = view.nX;
  grid.nY = view.nY;
  for (int j = 0; j < XModeTraits::kLevelCount; ++j) grid.slots[j] = view.level[j];
  for (int j = 0; j < XModeTraits::kAccumulatorCount; ++j)
    grid.slots[XModeTraits::kLevelCount + j] = view.accumulator[j];
  grid.admittanceTable = medium.AdmittanceTable()->y;
  grid.mediumCount = medium.MediumCount();
  // Fills out from the row spans. For each row that n..end meets, every span's overlap with it is
  // written, and then n jumps to the next row start. For example, with nX=10, first=8 and count=5,
  // nodes 8 and 9 come from row 0 and nodes 10 to 12 from row 1. The lambda keeps a reference to
  // medium, so medium must outlive the records.
  grid.mediumIndices = [&medium](int64_t first, int64_t count, uint32_t* out) {
    const int nX = medium.NX();
    const int64_t end = first + count;
    for (int64_t n = first; n < end;) {
      const int iy = static_cast<int>(n / nX);
      const int64_t rowStart = static_cast<int64_t>(iy) * nX;
      for (const MediumSpan* s = medium.RowSpansBegin(iy); s != medium.RowSpansEnd(iy); ++s) {
        const int64_t from = std::max(rowStart + s->first, n);
        const int64_t to = std::min(rowStart + s->first + s->count, end);
        for (int64_t m = from; m < to; ++m) out[m - first] = s->medium;
      }
      n = std::min(rowStart + nX, end);
    }
  };
  for (XHook* hook : hooks) {
    const auto* card = dynamic_cast<const GpuCardHook*>(hook);
    if (card) {
      std::string refusal = card->AddCardRecords(records);
      // Only the first refusal is kept; later card hooks still add their records.
      if (!refusal.empty() && records.refusal.empty()) records.refusal = std::move(refusal);
    } else if ((hook->Methods() & (kCardReplacedMethods | kPortMethods)) &&
               records.refusal.empty()) {
      records.refusal = "CPU (a port or boundary of the step has no card path)";
    }
  }
  return records;
}

GpuTurnRunner::GpuTurnRunner(GpuContext& context, const std::vector<XHook*>& hooks,
                             NodeStateArrays<XModeTraits>& state,
                             const NodeMedium<XModeTraits>& medium, const StepParameters& params,
                             CKorLibError& error)
    : context_(context), view_(state.View()), medium_(medium), params_(params), error_(error) {
  for (XHook* h : hooks) {
    const unsigned m = h->Methods();
    if (m & kHookWriteOutput) output_.push_back(h);
    if (m & kHookAccumulate) accumulate_.push_back(h);
    // One entry per output or accumulating hook; a non-card hook gives a null entry, which makes
    // NeedsHostState true in every phase.
    if (m & (kHookWriteOutput | kHookAccumulate))
      outputRoles_.push_back(dynamic_cast<const GpuCardHook*>(h));
  }
}

bool GpuTurnRunner::NeedsHostState(const XPhaseContext& ctx) const {
  for (const GpuCardHook* role : outputRoles_)
    if (!role || role->NeedsHostState(ctx)) return true;
  return false;
}

void GpuTurnRunner::RunTurn(TimeLoop<XModeTraits>& loop) {
  for (int k = 0; k < XModeTraits::kPhasesPerTurn; ++k)
    if (!StepOfTime(loop, k)) return;
}

bool GpuTurnRunner::StepOfTime(TimeLoop<XModeTraits>& loop, int k) {
  // Keeps an error a hook already set and takes the context's text only when there is none.
  auto failed = [this]() {
    if (!error_.IsError()) error_.SetErrorString(context_.ErrorText());
    return false;
  };
  if (error_.IsError()) return false;
  const int64_t c0 = NowTicks();
  if (!context_.ReadPorts()) return failed();
  ticks_.portPhase += NowTicks() - c0;
  // The host hooks work on the port squares just read back, and WritePorts returns their changes
  // to the card before the node pass reads them.
  loop.HooksBeforeNodePass(k);  // Excite, SaveBeforeNodePass on the host
  if (error_.IsError()) return false;
  const int64_t c1 = NowTicks();
  if (!context_.WritePorts()) return failed();
  const int64_t c2 = NowTicks();
  ticks_.portPhase += c2 - c1;
  if (!context_.UpdateNodes(k)) return failed();
  const int64_t c3 = NowTicks();
  ticks_.nodePass += c3 - c2;
  // The plain port nodes are put back before the boundary groups run, and the MAGNETIC port nodes
  // after them.
  if (!context_.RestorePorts(false) || !context_.RunBlocks(k) || !context_.RestorePorts(true))
    return failed();
  const int64_t c4 = NowTicks();
  ticks_.boundaries += c4 - c3;

  XPhaseContext ctx;
  ctx.phase = k;
  ctx.nT = loop.NT();
  ctx.t = loop.T();
  ctx.omegaT = ctx.t * params_.freqHz * 2 * kPi;
  ctx.state = &view_;
  ctx.medium = &medium_;
  ctx.params = &params_;
  ctx.error = &error_;
  // Downloads only when some output hook needs the full host state in this phase, so that the
  // arrays the hooks read through view_ are current.
  if (NeedsHostState(ctx) && !context_.Download()) return failed();
  for (XHook* h : output_) {
    if (error_.IsError()) return false;
    h->WriteOutput(ctx);
  }
  int64_t c5 = NowTicks();
  ticks_.fieldOutput += c5 - c4;
  for (XHook* h : accumulate_) {
    if (error_.IsError()) return false;
    const bool windowEnd = h->Accumulate(ctx);
    const int64_t c6 = NowTicks();
    (windowEnd ? ticks_.windowEnd : ticks_.accumulation) += c6 - c5;
    c5 = c6;
  }
  loop.AdvanceTime();
  return !error_.IsError();
}

namespace {

// Shows the card decision's text in pane 0 once the loop has shown "Run
// Step %d", that is at its first turn, and then runs the turn on the card
// (inner) or on the processor (inner null).
class StatusAfterRunStep final : public LoopTurnRunner<XModeTraits> {
 public:
  StatusAfterRunStep(LoopTurnRunner<XModeTraits>* inner, CalculationHost& messages,
                     const std::string& status)
      : inner_(inner), messages_(messages), status_(status) {}
  void RunTurn(TimeLoop<XModeTraits>& loop) override {
    Show();
    if (inner_)
      inner_->RunTurn(loop);
    else
      loop.CpuStep();
  }
  // Also when the loop ran no turn (already at its end, or stopped at once).
  void Show() {
    if (shown_ || status_ == "CPU") return;
    shown_ = true;
    messages_.StatusPane0(status_);
  }

 private:
  LoopTurnRunner<XModeTraits>* inner_;
  CalculationHost& messages_;
  const std::string& status_;
  bool shown_ = false;
};

}  // namespace

LoopEnd RunTimeLoopOnCardOrProcessor(TimeLoop<XModeTraits>& loop,
                                     NodeStateArrays<XModeTraits>& state,
                                     const NodeMedium<XModeTraits>& medium,
                                     const StepParameters& params, const std::vector<XHook*>& hooks,
                                     GpuContext& context, const GpuSettings& settings,
                                     CalculationHost& messages, CKorLibError& error,
                                     std::string& status) {
  loop.SetHooks(hooks);
  // Cleared first so that the early return below runs the loop with no runner left over from an
  // earlier step.
  loop.SetTurnRunner(nullptr);
  // No card decision for a loop that will not run: the loop itself reports
  // a missing or unconverted grid, and the card records need a ready one.
  const SNodeState view = state.View();
  if (error.IsError() || !state.IsAllocated() || !medium.IsReady() || view.nX != medium.NX() ||
      view.nY != medium.NY())
    return loop.RunTimeLoop();
  const bool onCard = context.Start(settings, BuildGpuStepRecords(state, medium, hooks), status);
  // The optionals let both runners be built inside the try block while staying alive until the
  // runner is cleared from the loop.
  std::optional<GpuTurnRunner> card;
  std::optional<StatusAfterRunStep> runner;
  LoopEnd end;
  try {
    if (onCard) card.emplace(context, hooks, state, medium, params, error);
    // With a null inner runner, the turns run as processor steps, but the card decision's text is
    // still shown.
    runner.emplace(card ? &*card : nullptr, messages, status);
    loop.SetTurnRunner(&*runner);
    end = loop.RunTimeLoop();
  } catch (...) {
    // The card must not stay taken by a calculation that ended in an exception.
    loop.SetTurnRunner(nullptr);
    if (onCard) context.Finish();
    throw;
  }
  loop.SetTurnRunner(nullptr);
  // Shows the status even when the loop ran no turn, unless it was not run at all.
  if (end != LoopEnd::kNotRun) runner->Show();
  // Finish runs after every card run. A failure in it becomes the step's error only when the loop
  // completed and no other error was set.
  if (onCard && !context.Finish() && end == LoopEnd::kCompleted && !error.IsError()) {
    error.SetErrorString(context.ErrorText());
    end = LoopEnd::kFailed;
  }
  return end;
}

}  // namespace kor::core
