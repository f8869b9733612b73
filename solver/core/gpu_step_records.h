#pragma once
// The card records of a step: what the step's builders and hooks hand to the
// card path (gpu_context.h) at its start. Plain data that borrows the
// processor's arrays; no OpenCL type appears here, so hooks can fill them
// without depending on the card library.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kor::core {

// The X-mode grid of a step as the processor path holds it (borrowed).
struct GpuGrid {
  int nX = 0;
  int nY = 0;
  double* slots[6] = {};                    // levels 0..3, then the accumulators (slots 4, 5)
  const double* admittanceTable = nullptr;  // y0..y5 of each medium
  int64_t mediumCount = 0;
  // Writes the medium index of nodes first .. first+count-1 into out.
  std::function<void(int64_t first, int64_t count, uint32_t* out)> mediumIndices;
};

// The node list of one ABSORBER, METAL or MAGNETIC-wall block as its
// builder made it; all arrays hold count entries and are borrowed.
struct GpuBoundaryBlock {
  bool metal = false;
  const int64_t* nodes = nullptr;   // grid indices
  const int32_t* codes = nullptr;   // node codes
  const double* loads = nullptr;    // load Y (0 for MAGNETIC)
  const double* history = nullptr;  // value one level before the newest (p)
  int64_t count = 0;
  // Receives the card's history at Finish (not called for METAL).
  std::function<void(const double* history, int64_t count)> storeHistory;
};

struct GpuStepRecords {
  GpuGrid grid;
  std::vector<GpuBoundaryBlock> boundaries;  // in block order
  std::vector<int64_t> portNodes;            // nodes the port hooks drive
  std::vector<int64_t> magneticPortNodes;    // the MAGNETIC ports' nodes
  // Not empty when a feature of the step has no card path: the status text
  // ("CPU (...)") that keeps the step on the processor.
  std::string refusal;
};

}  // namespace kor::core
