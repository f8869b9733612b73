#pragma once
// The run-time identity of a solver mode: the names and texts by which the
// two solver programs differ, beside the compile-time traits
// (mode_traits.h). Code that names the program, its settings file or its
// calculation kernel takes the text from here, so that a second mode adds
// one record and changes no caller.

#include "solver/core/grid/mode_traits.h"
#include "solver/core/grid/statistics_memory.h"

namespace kor::core {

struct ModeIdentity {
  const char* programName;  // the program file
  const char* profileKey;   // its settings file key (DESIGN: profile per program)
  // Kernel name of the calculation object; the timing report takes its
  // "X_"/"H_" file-name part and its kernel line from it.
  const char* kernelName;
  const char* manualPath;   // the local manual, relative to the program's folders
  const char* windowTitle;  // the main window's title
  const char* versionLine;  // the About box's version line
  // The statistics dialog's memory estimate in MB (statistics_memory.h).
  double (*statisticsMemoryMb)(int blocks, double blockListFigures, double nodes, bool multiStep);
};

inline constexpr ModeIdentity kXModeIdentity{
    .programName = "kor_vxx",
    .profileKey = "Solvixar_X",
    .kernelName = "Solvixar_X (kor_vxx)",
    .manualPath = "kernels/solvix_ar_x.html",
    .windowTitle = "Solvix X analyzer",
    .versionLine = "Solvix X analyzer Version 1.0",
    .statisticsMemoryMb = &StatisticsMemoryMb<XModeTraits>,
};

inline constexpr ModeIdentity kHModeIdentity{
    .programName = "kor_vxh",
    .profileKey = "Solvixar_H",
    .kernelName = "Solvixar_H (kor_vxh)",
    .manualPath = "kernels/solvix_ar_h.html",
    .windowTitle = "Solvix H analyzer",
    .versionLine = "Solvix H analyzer Version 4.1",
    .statisticsMemoryMb = &StatisticsMemoryMb<HModeTraits>,
};

// The identity of Mode; a mode without a record does not compile.
template <class Mode>
struct ModeIdentityOf;

template <>
struct ModeIdentityOf<XModeTraits> {
  static constexpr const ModeIdentity& kIdentity = kXModeIdentity;
};

template <>
struct ModeIdentityOf<HModeTraits> {
  static constexpr const ModeIdentity& kIdentity = kHModeIdentity;
};

}  // namespace kor::core
