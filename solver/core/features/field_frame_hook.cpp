/*
 * Writes one field frame per step of time and tells the card path when the host state is needed.
 * WriteOutput copies the grid header, stamps it with nT and t, and builds a hand-off whose check
 * rereads the synchronisation flag, the field-output flag and the running flag. It then writes the
 * written level slot.
 */
#include "solver/core/features/field_frame_hook.h"

#include "foundation/task/indan_output.h"
#include "solver/core/results/field_file_writer.h"
#include "solver/core/results/field_hand_off.h"
#include "solver/core/results/open_file_table.h"

namespace kor::core {

template <class Mode>
FieldFrameHookOf<Mode>::FieldFrameHookOf(const CKorVXH_IndanOutput& output,
                                         const FieldFileHeader& grid,
                                         const std::atomic<int>& running,
                                         const RunSettings& settings, CalculationHost& host)
    : output_(output),
      grid_(grid),
      running_(running),
      settings_(settings),
      host_(host),
      path_(output.GetFieldFileName()) {}

// The state is needed only while field output is on.
template <class Mode>
bool FieldFrameCardHook<Mode>::NeedsHostState(const TimePhaseContext<Mode>&) const {
  return this->output_.GetFieldOutput() != 0;
}

template <class Mode>
void FieldFrameHookOf<Mode>::WriteOutput(const Context& ctx) {
  if (!output_.GetFieldOutput()) return;
  // The header is copied, so grid_ stays free of per-frame values.
  FieldFileHeader header = grid_;
  header.stepNumber = ctx.nT;
  header.time = ctx.t;
  // These references are captured by the hand-off's check and read again each time it runs.
  const CKorVXH_IndanOutput& output = output_;
  const std::atomic<int>& running = running_;
  FieldHandOff handOff =
      MakeFieldHandOff(settings_, host_, output.GetSynchronisation() != 0, [&output, &running] {
        return output.GetSynchronisation() && output.GetFieldOutput() &&
               running.load(std::memory_order_relaxed);
      });
  std::string failure;
  // A failed write becomes the step's error, with the file path and the system's text.
  if (WriteFieldFile(path_, FormatFieldFileHeader(header),
                     ctx.state->level[Mode::WrittenLevel(ctx.phase)], 1, header.nX, header.nY,
                     settings_.fieldFormat, handOff, &failure) == FieldFrameResult::kFailed)
    ctx.error->SetErrorString(FormatWriteFileError(path_, failure));
}

// These match the extern declarations in the header.
template class FieldFrameHookOf<XModeTraits>;
template class FieldFrameHookOf<HModeTraits>;
template class FieldFrameCardHook<XModeTraits>;
template class FieldFrameCardHook<HModeTraits>;

}  // namespace kor::core
