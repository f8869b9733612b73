#pragma once
// Field frames (".ex"): the field of the whole grid at one time step, written
// whole for every frame, and the hand-off with the field viewer through the
// frame flag (platform/frame_flag.h). A frame is written to a temporary file
// beside the target and renamed over it with the flag clear, so a viewer
// never reads half a frame and every new frame counts as new.
//
// Before rewriting, an interactive run with synchronisation waits (50 ms
// steps, at most 500) while the previous frame has not been taken. After such
// a time-out no calculation of the process waits again until it finds a frame
// taken or the file gone (g_FieldWaitTimedOut).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "solver/core/results/retry_clock.h"

namespace kor::core {

// The time-out flag of the field hand-off, shared by all calculations.
extern std::atomic<int32_t> g_FieldWaitTimedOut;

inline constexpr int kFieldWaitStepMs = 50;
inline constexpr int kFieldWaitMaxSteps = 500;

// How a frame is handed to the field viewer.
struct FieldHandOff {
  // Synchronisation is on and the program is not in batch mode.
  bool waitForViewer = false;
  // Re-read at every wait step: synchronisation, field output and the
  // running flag are all still on. Null counts as true.
  std::function<bool()> keepWaiting;
  // Called after every frame written ("D" mode: start the viewer once).
  std::function<void()> frameWritten;
  RetryClock* clock = nullptr;               // null: the system clock
  std::atomic<int32_t>* timedOut = nullptr;  // null: g_FieldWaitTimedOut
};

// True when the field file exists and its frame has not been taken.
bool IsFieldFilePending(const std::string& fieldPath);

// The wait before a frame is rewritten (only with waitForViewer).
void WaitForFieldViewer(const std::string& fieldPath, const FieldHandOff& handOff);

enum class FieldFrameResult { kWritten, kFailed };

// Writes one frame: headerText (the eleven header lines of the field-file
// codec, foundation/field_file_header.h, without a line end after the last),
// then nY rows of nX values; node n = ix + nX*iy has the value
// values[n*stride] (stride 6 and offset k select level slot k of the X-mode
// node state). fieldFormat empty: raw doubles. Waits for the viewer first as
// described above. Creation is retried only while its failure can pass; a
// frame that cannot be written whole leaves the old one and gives kFailed
// with its reason in *failure (may be null): the system's text, or why the
// file at the name is refused.
FieldFrameResult WriteFieldFile(const std::string& fieldPath, std::string_view headerText,
                                const double* values, size_t stride, int nX, int nY,
                                const std::string& fieldFormat, const FieldHandOff& handOff,
                                std::string* failure = nullptr);

}  // namespace kor::core
