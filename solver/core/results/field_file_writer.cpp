/*
 * Writes field frames for the viewer and waits for it to take the previous one. WaitForFieldViewer
 * polls the frame flag and shares one time-out flag across calculations. WriteFieldFile calls it,
 * then writes header and rows to a temporary file, marks the frame new and commits it by rename;
 * any failure aborts the temporary file and reports the reason through failure.
 */
#include "solver/core/results/field_file_writer.h"

#include <cerrno>
#include <cstdio>

#include "platform/frame_flag.h"
#include "solver/core/results/grid_rows.h"
#include "solver/core/results/result_file_create.h"

namespace kor::core {

std::atomic<int32_t> g_FieldWaitTimedOut{0};

bool IsFieldFilePending(const std::string& fieldPath) {
  return platform::ReadFrameFlag(fieldPath) == platform::FrameFlag::kNew;
}

void WaitForFieldViewer(const std::string& fieldPath, const FieldHandOff& handOff) {
  if (!handOff.waitForViewer) return;
  RetryClock& clock = handOff.clock ? *handOff.clock : SystemRetryClock();
  std::atomic<int32_t>& timedOut = handOff.timedOut ? *handOff.timedOut : g_FieldWaitTimedOut;
  // A null keepWaiting counts as true.
  auto keepWaiting = [&] { return !handOff.keepWaiting || handOff.keepWaiting(); };
  if (timedOut.load()) {
    // After a time-out the viewer is not following: write on until it takes
    // a frame again (or the file is gone).
    if (IsFieldFilePending(fieldPath)) return;
    timedOut.store(0);
  }
  // At most 500 sleeps of 50 ms, about 25 s, before the shared flag is set so later frames skip
  // the wait.
  for (int i = 0; IsFieldFilePending(fieldPath) && keepWaiting(); ++i) {
    if (i == kFieldWaitMaxSteps) {
      timedOut.store(1);
      return;
    }
    clock.SleepMs(kFieldWaitStepMs);
    if (timedOut.load()) return;  // another calculation gave up meanwhile
  }
}

FieldFrameResult WriteFieldFile(const std::string& fieldPath, std::string_view headerText,
                                const double* values, size_t stride, int nX, int nY,
                                const std::string& fieldFormat, const FieldHandOff& handOff,
                                std::string* failure) {
  WaitForFieldViewer(fieldPath, handOff);
  RetryClock& clock = handOff.clock ? *handOff.clock : SystemRetryClock();
  platform::AtomicFileWriter writer;
  auto failed = [&] {
    // EIO is reported when the failing call left errno at zero.
    if (failure) *failure = writer.FailureText(errno != 0 ? errno : EIO);
    return FieldFrameResult::kFailed;
  };
  // Cleared so an errno left by earlier calls is not reported for this frame.
  errno = 0;
  if (!OpenResultFileWithRetry(writer, fieldPath, platform::files::kFieldFrame,
                               kResultFileOpenAttempts, clock))
    return failed();
  std::FILE* file = writer.file();
  bool ok = std::fwrite(headerText.data(), 1, headerText.size(), file) == headerText.size();
  ok = ok && WriteGridRows(file, nX, nY, fieldFormat, [&](int iy, double* out) {
         // Row iy starts iy*nX*stride values in: with nX 100 and stride 6, row 2 starts at 1200
         // and node ix sits at 1200 + 6*ix.
         const double* node = values + static_cast<size_t>(iy) * static_cast<size_t>(nX) * stride;
         for (int ix = 0; ix < nX; ++ix, node += stride) out[ix] = *node;
       });
  // The frame arrives new: the flag is clear before the rename makes it
  // visible. A device or FIFO has no frame flag.
  ok = ok && std::fflush(file) == 0 &&
       (writer.writes_directly() || platform::MarkFrameNew(fileno(file)));
  if (!ok) {
    writer.Abort();
    return failed();
  }
  if (!writer.Commit()) return failed();
  // Called only after the rename succeeded.
  if (handOff.frameWritten) handOff.frameWritten();
  return FieldFrameResult::kWritten;
}

}  // namespace kor::core
