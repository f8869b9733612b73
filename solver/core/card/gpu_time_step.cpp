/*
 * Builds a step's card records from the processor's state arrays, medium spans and hooks, and runs
 * the time loop either with card parts plugged in or on the processor alone.
 * RunTimeLoopOnCardOrProcessor checks that the grid is ready and lets GpuContext::Start decide. It
 * then attaches a GpuCardStepOf and a before-turn status callback, runs the loop, and detaches and
 * finishes the card on normal and exceptional exit alike. GpuCardStepOf forwards each card part to
 * the context and, through Done, turns a failure into the step's error. All templates are
 * instantiated for the X and H modes only.
 */
#include "solver/core/card/gpu_time_step.h"

#include <optional>

#include "solver/core/grid/calc_time_log.h"
#include "solver/core/host/calculation_host.h"

namespace kor::core {

namespace {

// Hook methods the card performs itself (C3). A hook using any of these, or a port method from
// kPortMethods, must supply card records, else the step is refused.
constexpr unsigned kCardReplacedMethods =
    kHookRestoreAfterNodePass | kHookUpdateBoundaries | kHookRestoreAfterBoundaries;
constexpr unsigned kPortMethods = kHookExcite | kHookSaveBeforeNodePass;

}  // namespace

template <>
const GpuModeCard& ModeCardOf<XModeTraits>() {
  return kXModeCard;
}

template <>
const GpuModeCard& ModeCardOf<HModeTraits>() {
  return kHModeCard;
}

template <class Mode>
GpuStepRecords BuildGpuStepRecords(NodeStateArrays<Mode>& state, const NodeMedium<Mode>& medium,
                                   const std::vector<TimeStepHook<Mode>*>& hooks) {
  // The card holds the state arrays and reads the medium table as laid out
  // here (the mode card's slotCount and admittanceCount).
  static_assert(Mode::kLevelCount + Mode::kAccumulatorCount <= 6);
  GpuStepRecords records;
  records.mode = &ModeCardOf<Mode>();
  const SNodeState view = state.View();
  GpuGrid& grid = records.grid;
  grid.nX = view.nX;
  grid.nY = view.nY;
  // Levels fill the first slots and accumulators follow, so the X-mode gets levels in 0..3 and
  // accumulators in 4, 5, as XPassSlot expects.
  for (int j = 0; j < Mode::kLevelCount; ++j) grid.slots[j] = view.level[j];
  for (int j = 0; j < Mode::kAccumulatorCount; ++j)
    grid.slots[Mode::kLevelCount + j] = view.accumulator[j];
  grid.admittanceTable = medium.AdmittanceTable()->y;
  grid.mediumCount = medium.MediumCount();
  // The lambda captures medium by reference, so it is only usable while medium lives. It walks the
  // range row by row, filling nodes from each row's spans clipped to [n, end). Example with nX =
  // 10, first = 8, count = 5: row 0 fills 8 and 9, n becomes 10, row 1 fills 10..12, and n =
  // min(20, 13) = 13 ends the loop. Nodes no span covers are left unwritten in out.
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
  for (TimeStepHook<Mode>* hook : hooks) {
    const auto* card = dynamic_cast<const GpuCardHookOf<Mode>*>(hook);
    if (card) {
      std::string refusal = card->AddCardRecords(records);
      // Only the first refusal is kept, whichever hook gives it; later card hooks still add their
      // records. An empty string means the hook accepts.
      if (!refusal.empty() && records.refusal.empty()) records.refusal = std::move(refusal);
    } else if ((hook->Methods() & (kCardReplacedMethods | kPortMethods)) &&
               records.refusal.empty()) {
      // A hook without a card interface that only writes output or accumulates does not refuse;
      // ShareState downloads the whole state for it instead.
      records.refusal = "CPU (a port or boundary of the step has no card path)";
    }
  }
  return records;
}

template <class Mode>
GpuCardStepOf<Mode>::GpuCardStepOf(GpuContext& context,
                                   const std::vector<TimeStepHook<Mode>*>& hooks,
                                   CKorLibError& error)
    : context_(context), error_(error) {
  // One entry per output or accumulating hook; dynamic_cast gives null for a hook without a card
  // interface, which ShareState reads as always needing the host state.
  for (TimeStepHook<Mode>* h : hooks)
    if (h->Methods() & (kHookWriteOutput | kHookAccumulate))
      outputRoles_.push_back(dynamic_cast<const GpuCardHookOf<Mode>*>(h));
}

template <class Mode>
bool GpuCardStepOf<Mode>::Done(bool ok) {
  // An error already set, for instance by a hook, is kept rather than replaced by the card's text.
  if (!ok && !error_.IsError()) error_.SetErrorString(context_.ErrorText());
  return ok;
}

template <class Mode>
bool GpuCardStepOf<Mode>::FetchPortNodes() {
  return Done(context_.ReadPorts());
}

template <class Mode>
bool GpuCardStepOf<Mode>::SendPortNodes() {
  return Done(context_.WritePorts());
}

template <class Mode>
bool GpuCardStepOf<Mode>::NodePass(int k) {
  return Done(context_.UpdateNodes(k));
}

template <class Mode>
bool GpuCardStepOf<Mode>::Boundaries(int k) {
  // The order of C3: port nodes back, the boundary groups of phase k, then the MAGNETIC port
  // nodes. && stops at the first failing call, so the later parts are skipped.
  return Done(context_.RestorePorts(false) && context_.RunBlocks(k) && context_.RestorePorts(true));
}

template <class Mode>
bool GpuCardStepOf<Mode>::ShareState(const TimePhaseContext<Mode>& ctx) {
  // One download serves every hook of the phase, so the loop returns at the first hook that needs
  // the state; when none does, nothing moves.
  for (const GpuCardHookOf<Mode>* role : outputRoles_)
    if (!role || role->NeedsHostState(ctx)) return Done(context_.Download());
  return true;
}

namespace {

// Shows the card decision's text in pane 0 once the loop has shown "Run
// Step %d", that is before its first turn, and says it on the console: a
// batch run has no pane, and a card that was asked for but not taken must
// not pass unnoticed.
class StatusAfterRunStep {
 public:
  StatusAfterRunStep(CalculationHost& messages, const std::string& status)
      : messages_(messages), status_(status) {}
  // Also when the loop ran no turn (already at its end, or stopped at once).
  void Show() {
    // The plain "CPU" text is never shown, and shown_ makes the calls before every turn and after
    // the loop show the decision once.
    if (shown_ || status_ == "CPU") return;
    shown_ = true;
    messages_.StatusPane0(status_);
    messages_.ConsoleLine("Step runs on " + status_);
  }

 private:
  CalculationHost& messages_;
  // Refers to the caller's status string, which Start has filled before any Show.
  const std::string& status_;
  bool shown_ = false;
};

}  // namespace

template <class Mode>
LoopEnd RunTimeLoopOnCardOrProcessor(TimeLoop<Mode>& loop, NodeStateArrays<Mode>& state,
                                     const NodeMedium<Mode>& medium,
                                     const StepParameters& /*the loop's*/,
                                     const std::vector<TimeStepHook<Mode>*>& hooks,
                                     GpuContext& context, const GpuSettings& settings,
                                     CalculationHost& messages, CKorLibError& error,
                                     std::string& status) {
  loop.SetHooks(hooks);
  loop.SetCardStep(nullptr);
  loop.SetBeforeTurn(nullptr);
  // No card decision for a loop that will not run: the loop itself reports
  // a missing or unconverted grid, and the card records need a ready one.
  const SNodeState view = state.View();
  // The grid must match the medium in size, since mediumIndices indexes rows with the medium's nX.
  if (error.IsError() || !state.IsAllocated() || !medium.IsReady() || view.nX != medium.NX() ||
      view.nY != medium.NY())
    return loop.RunTimeLoop();
  const bool onCard = context.Start(settings, BuildGpuStepRecords(state, medium, hooks), status);
  std::optional<GpuCardStepOf<Mode>> card;
  StatusAfterRunStep shower(messages, status);
  // Leaves the loop holding no pointer to card or shower, both locals of this call.
  auto detach = [&loop] {
    loop.SetCardStep(nullptr);
    loop.SetBeforeTurn(nullptr);
  };
  LoopEnd end;
  try {
    if (onCard) card.emplace(context, hooks, error);
    loop.SetCardStep(card ? &*card : nullptr);
    loop.SetBeforeTurn([&shower] { shower.Show(); });
    end = loop.RunTimeLoop();
  } catch (...) {
    // The card must not stay taken by a calculation that ended in an exception.
    detach();
    if (onCard) context.Finish();
    throw;
  }
  detach();
  // A loop that ran no turn still shows the decision; only kNotRun skips it.
  if (end != LoopEnd::kNotRun) shower.Show();
  // Finish runs after every card run. Its failure turns only an otherwise completed, error-free
  // run into kFailed, so an earlier error or stop stands.
  if (onCard && !context.Finish() && end == LoopEnd::kCompleted && !error.IsError()) {
    error.SetErrorString(context.ErrorText());
    end = LoopEnd::kFailed;
  }
  return end;
}

// The template definitions live only here, so these instantiations are the ones other files can
// link against.
#define KOR_CARD_STEP_OF(Mode)                                                                    \
  template GpuStepRecords BuildGpuStepRecords<Mode>(                                              \
      NodeStateArrays<Mode>&, const NodeMedium<Mode>&, const std::vector<TimeStepHook<Mode>*>&);  \
  template class GpuCardStepOf<Mode>;                                                             \
  template LoopEnd RunTimeLoopOnCardOrProcessor<Mode>(                                            \
      TimeLoop<Mode>&, NodeStateArrays<Mode>&, const NodeMedium<Mode>&, const StepParameters&,    \
      const std::vector<TimeStepHook<Mode>*>&, GpuContext&, const GpuSettings&, CalculationHost&, \
      CKorLibError&, std::string&);
KOR_CARD_STEP_OF(XModeTraits)
KOR_CARD_STEP_OF(HModeTraits)
#undef KOR_CARD_STEP_OF

}  // namespace kor::core
