#pragma once
// GpuContext: everything the solver keeps on an OpenCL card for one step at
// a time: the loaded entry points, the chosen device, context, queue,
// program and kernels (kept across steps while the same device is chosen),
// and the buffers of the step (made by Start, freed by Finish).
//
// Start decides, in a fixed order, whether a step runs on the card or on the
// processor and says why in a status text that begins with "CPU" or "GPU".
// The decision reads only its arguments: the settings record (switches and
// environment, host/gpu_settings.h) and the step's card records (grid, boundary
// lists, port nodes) that the step's builders made.
//
// Ownership of the card: one calculation at a time. Start takes the card
// when it gets as far as needing it and keeps it until Finish (or until it
// falls back itself); a second calculation that asks meanwhile runs on the
// processor with the status text saying so. The host arrays named in the
// records are borrowed from Start to Finish.
//
// The mode card of the records (gpu_mode_card.h) gives the program, the
// state arrays and the threshold; the rest is the same for every mode.
// Layout on the card, bytes per node: 8 per state slot (X-mode 48, H-mode
// 16) and a 4-byte medium index, plus the medium table (8 bytes per
// admittance of a medium), 40 bytes per wall-group entry (index, the three
// factors, history), 16 + 8 per slot per gathered node (its index,
// position and packed record) and 16 per put-back port node.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/opencl_devices.h"
#include "platform/opencl_loader.h"
#include "solver/core/card/gpu_step_records.h"
#include "solver/core/host/gpu_settings.h"

namespace kor::core {

// A wall group on the card: its kind and neighbour offsets, and where its
// entries lie in the wall buffers.
struct GpuBlockGroup {
  GpuWallGroup::Kind kind = GpuWallGroup::kZero;
  int64_t full1 = 0, full2 = 0, along1 = 0, along2 = 0;
  int64_t offset = 0;  // first entry in the wall buffers
  int64_t count = 0;
  double* history = nullptr;  // the hook's, written back at Finish
};

class GpuContext {
 public:
  using Loader = std::function<bool(platform::OpenClApi&)>;

  // The loader fills the entry-point table (default: libOpenCL.so.1).
  GpuContext();
  explicit GpuContext(Loader loader);
  // Frees host memory only: OpenCL objects and the library are left to the
  // end of the process (the ICD loader may already be gone then).
  ~GpuContext() = default;
  GpuContext(const GpuContext&) = delete;
  GpuContext& operator=(const GpuContext&) = delete;

  // True: the step runs on the card (buffers made, node arrays uploaded,
  // the card owned by this caller until Finish). False: the processor; the
  // status text says why.
  // status receives the text of the decision (the caller's own, since
  // another calculation may own the card meanwhile).
  bool Start(const GpuSettings& settings, const GpuStepRecords& records, std::string& status);
  // After the loop when Start returned true (also after a stop or an
  // error): node arrays and boundary history back to the host, buffers
  // released, the card free for the next calculation. Returns false with
  // the error text set when a read-back failed.
  bool Finish();

  // ---- The card step ----
  // Enqueues the node pass for phase k.
  bool UpdateNodes(int k);
  // Enqueues the kernel of each wall group, in block and group order.
  bool RunBlocks(int k);
  // The gather kernel, then the gathered nodes' slots into the host arrays.
  bool ReadPorts();
  // The gathered nodes' slots from the host arrays to the card (packed
  // write and scatter over the gather set).
  bool WritePorts();
  // Puts the port nodes (magnetic = false) or the MAGNETIC port nodes back
  // to the values WritePorts sent.
  bool RestorePorts(bool magnetic);
  // All slots of all nodes to the host arrays, in chunks.
  bool Download();

  const std::string& ErrorText() const { return error_; }
  bool OnCard() const { return onCard_; }
  int64_t GatheredCount() const { return static_cast<int64_t>(gather_.size()); }
  int64_t PortCount() const { return static_cast<int64_t>(ports_.size()); }
  int64_t MagneticPortCount() const { return static_cast<int64_t>(magneticPorts_.size()); }
  const std::vector<int64_t>& GatheredNodes() const { return gather_; }
  const std::vector<GpuBlockGroup>& Groups() const { return groups_; }
  const platform::ClDeviceInfo& Device() const { return device_; }
  // True while a context, queue, program and kernels exist.
  bool HasProgram() const { return context_ != nullptr; }
  // Releases buffers, kernels, program, queue and context.
  void Release();

  // Bytes on the card of one step of the mode (the memory check of Start);
  // without a mode, the X-mode's.
  static uint64_t CardBytesNeeded(const GpuModeCard& mode, int64_t nodes, int64_t media,
                                  int64_t boundaryEntries, int64_t gathered, int64_t portEntries);
  static uint64_t CardBytesNeeded(int64_t nodes, int64_t media, int64_t boundaryEntries,
                                  int64_t gathered, int64_t portEntries) {
    return CardBytesNeeded(kXModeCard, nodes, media, boundaryEntries, gathered, portEntries);
  }

  // Nodes per chunk of the full-state transfers from the next Start on; 0
  // (the default) takes the mode card's. For tests of the chunking.
  void SetTransferChunkNodes(int64_t nodes) { chunkOverride_ = nodes; }

 private:
  enum Buffer {
    kState0 = 0,       // 0 .. slot count - 1: state slots (at most 6)
    kMedium = 6,       // per-node medium index (uint32)
    kTable = 7,        // the admittances of each medium
    kWallNodes,        // int64 grid indices, group after group
    kWallMediumTerms,  // double a*y
    kWallLoadTerms,    // double b*Y
    kWallFactors,      // double D
    kWallHistory,      // double p, rewritten by the wall kernels
    kGather,           // int64 gather set, ascending
    kGatherPos,        // int64 0 .. g-1
    kPorts,            // int64 port nodes
    kPortPos,          // their positions in the gather set
    kPacked,           // the slots of each gathered node
    kMagneticPorts,
    kMagneticPortPos,
    kBufferCount
  };
  using Kernel = GpuModeCard::Kernel;
  static constexpr int kKernelCount = GpuModeCard::kKernelCount;

  // Requires: the card taken by this caller.
  bool StartOwned(int card, cl_device_type deviceType, const GpuStepRecords& records);
  bool FallBack(std::string status);
  bool TakeCard();
  void FreeCard();
  bool CollectRecords(const GpuStepRecords& records);
  void CollectNeighbourhood(std::vector<int64_t>& set, int64_t index) const;
  bool BuildProgram();
  cl_mem CreateBuffer(size_t bytes, const void* host);
  bool UploadGrid();
  int SlotCount() const { return mode_->slotCount; }
  bool Scatter(Buffer index, Buffer position, int64_t count);
  bool Enqueue1D(Kernel kernel, int64_t count, const char* what);
  void RecordError(std::string text);
  void ReleaseBuffers();

  Loader loader_;
  platform::OpenClApi api_;
  // Set by the calculation that owns the card; every member below is used
  // only by that calculation.
  std::atomic<bool> cardTaken_{false};

  std::string status_;
  std::string error_;
  platform::ClDeviceInfo device_;
  bool onCard_ = false;
  cl_context context_ = nullptr;
  cl_device_id contextDevice_ = nullptr;
  const GpuModeCard* programMode_ = nullptr;  // whose program the context holds
  cl_command_queue queue_ = nullptr;
  cl_program program_ = nullptr;
  cl_kernel kernels_[kKernelCount] = {};
  cl_mem buffers_[kBufferCount] = {};

  const GpuModeCard* mode_ = &kXModeCard;
  int64_t chunkOverride_ = 0;
  int64_t chunkNodes_ = 0;
  GpuGrid grid_;
  int64_t nodeCount_ = 0;
  std::vector<GpuBlockGroup> groups_;
  std::vector<int64_t> wallNodes_;
  std::vector<double> wallMediumTerms_, wallLoadTerms_, wallFactors_, wallHistory_;
  std::vector<int64_t> gather_;
  std::vector<int64_t> gatherPositions_;
  std::vector<int64_t> ports_, portPositions_;
  std::vector<int64_t> magneticPorts_, magneticPortPositions_;
  std::vector<double> packed_;
};

// The process's one card context.
GpuContext& TheGpuContext();

}  // namespace kor::core
