/*
 * Runs a solver step on an OpenCL device. Start chooses between card and processor; while the card
 * is in use, UpdateNodes, RunBlocks and the port methods enqueue kernels on one queue, and Finish
 * reads the results back. Start checks switches, the node threshold and card ownership. StartOwned
 * then loads the library, picks the device, flattens the step records into wall and gather arrays,
 * checks memory, rebuilds the program only when the device or mode changed, and uploads the node
 * arrays in chunks. A failure sets status_ through FallBack and the step stays on the processor;
 * error_ keeps only the first OpenCL failure.
 */
#include "solver/core/card/gpu_context.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>

#include "platform/c_locale.h"
#include "solver/core/card/gpu_kernel_source.h"

namespace kor::core {

namespace {

// 2^30 bytes, for the GB figures in the status texts.
constexpr double kGiB = 1073741824.0;
// A step is accepted only if its bytes stay within 92% of the card's global memory; e.g. an 8 GiB
// card admits up to about 7.36 GiB.
constexpr double kUsableMemoryShare = 0.92;
// Each port or excitation node brings the 9 x 9 square of nodes around it, clipped at the grid
// edge, into the gather set.
constexpr int kNeighbourhoodRadius = 4;

// Rounds value up to a whole multiple, e.g. 1000 with 256 gives 1024; the work sizes given to the
// enqueue calls with a local size need this.
size_t RoundUp(int64_t value, int64_t multiple) {
  return static_cast<size_t>((value + multiple - 1) / multiple * multiple);
}

// Leaves an ascending set with no duplicates; PositionsIn's binary search relies on that order.
void SortUnique(std::vector<int64_t>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// Gives each node's index in sorted by binary search. Every node is present there, since each
// port's own square contains the port itself.
std::vector<int64_t> PositionsIn(const std::vector<int64_t>& sorted,
                                 const std::vector<int64_t>& nodes) {
  std::vector<int64_t> positions;
  positions.reserve(nodes.size());
  for (int64_t n : nodes)
    positions.push_back(std::lower_bound(sorted.begin(), sorted.end(), n) - sorted.begin());
  return positions;
}

}  // namespace

GpuContext::GpuContext() : GpuContext([](platform::OpenClApi& api) { return api.Load(); }) {}

GpuContext::GpuContext(Loader loader) : loader_(std::move(loader)) {}

// A function-local static, made on first call and shared by every calculation of the process; that
// sharing is why ownership goes through cardTaken_.
GpuContext& TheGpuContext() {
  static GpuContext context;
  return context;
}

// Sums the byte costs: per node, 8 per slot plus a 4-byte medium index; per medium, 8 per
// admittance; 40 per wall entry; per gathered node, 16 plus 8 per slot; 16 per port entry.
// Example: 6 slots and 1,000,000 nodes give 52,000,000 bytes for the node part.
uint64_t GpuContext::CardBytesNeeded(const GpuModeCard& mode, int64_t nodes, int64_t media,
                                     int64_t boundaryEntries, int64_t gathered,
                                     int64_t portEntries) {
  const uint64_t slots = static_cast<uint64_t>(mode.slotCount);
  const uint64_t admittances = static_cast<uint64_t>(mode.admittanceCount);
  return (8 * slots + 4) * static_cast<uint64_t>(nodes) +
         8 * admittances * static_cast<uint64_t>(media) +
         40 * static_cast<uint64_t>(boundaryEntries) +
         (16 + 8 * slots) * static_cast<uint64_t>(gathered) +
         16 * static_cast<uint64_t>(portEntries);
}

// The compare-exchange from false to true succeeds for only one caller at a time; acquire pairs
// with the release in FreeCard, so the next owner sees the members the previous owner wrote.
bool GpuContext::TakeCard() {
  bool expected = false;
  return cardTaken_.compare_exchange_strong(expected, true, std::memory_order_acquire);
}

void GpuContext::FreeCard() {
  cardTaken_.store(false, std::memory_order_release);
}

// Returns false so a caller can write return FallBack(...); Start copies status_ out to its
// caller.
bool GpuContext::FallBack(std::string status) {
  status_ = std::move(status);
  return false;
}

// The first error wins, so later failures in the same chain do not hide the cause.
void GpuContext::RecordError(std::string text) {
  if (error_.empty()) error_ = std::move(text);
}

bool GpuContext::Start(const GpuSettings& settings, const GpuStepRecords& records,
                       std::string& status) {
  // The order of checks decides which reason the status gives: /CPU first, then no requested card,
  // then the node threshold, and only then whether the card is free.
  if (settings.cpuSwitch) {
    status = "CPU (key /CPU)";
    return false;
  }
  if (!settings.requestedCard) {
    status = "CPU";
    return false;
  }
  const int64_t nodes = static_cast<int64_t>(records.grid.nX) * records.grid.nY;
  // A minimum from the settings overrides the mode's, and 0 lets every grid through; e.g. a 100 x
  // 100 grid of 10000 nodes under a threshold of 40000 stays on the processor.
  const int64_t threshold = settings.minNodes.value_or(records.mode->minNodes);
  if (nodes < threshold) {
    status = platform::FormatC("CPU (grid of %" PRId64 " nodes is below the GPU threshold %" PRId64
                               "; KOR_GPU_MIN_NODES=0 forces the card)",
                               nodes, threshold);
    return false;
  }
  // Everything below touches the shared table, device and buffers.
  if (!TakeCard()) {
    status = "CPU (the card is busy with another calculation)";
    return false;
  }
  const bool onCard = StartOwned(*settings.requestedCard, settings.deviceType, records);
  // Every return of StartOwned has set status_, through FallBack or the success text; it is copied
  // here while this caller still owns the card.
  status = status_;
  // On failure the card is freed at once; on success it stays taken until Finish.
  if (!onCard) FreeCard();
  return onCard;
}

bool GpuContext::StartOwned(int card, cl_device_type deviceType, const GpuStepRecords& records) {
  // Only the previous step's buffers are dropped; the context, queue and program stay for reuse.
  ReleaseBuffers();
  error_.clear();
  mode_ = records.mode;
  chunkNodes_ = chunkOverride_ > 0 ? chunkOverride_ : mode_->transferChunkNodes;
  grid_ = records.grid;
  nodeCount_ = static_cast<int64_t>(grid_.nX) * grid_.nY;
  // The table stays loaded across steps; the loader runs again only while loading has not yet
  // succeeded.
  if (!api_.IsLoaded() && !loader_(api_))
    return FallBack("CPU (GPU requested, but libOpenCL.so.1 was not found)");
  const std::vector<platform::ClDeviceInfo> devices =
      platform::DoublePrecisionDevices(platform::EnumerateClDevices(api_, deviceType));
  if (devices.empty()) return FallBack("CPU (GPU requested, but no card with double precision)");
  if (card < 0 || card >= static_cast<int>(devices.size()))
    return FallBack(platform::FormatC(
        "CPU (GPU card %d not found: %d card(s) with double precision, numbered from 0)", card,
        static_cast<int>(devices.size())));
  device_ = devices[static_cast<size_t>(card)];
  if (!CollectRecords(records)) return false;

  // Two limits follow: the largest single array against the device's maximum allocation, and the
  // whole step against 92% of global memory.
  const int64_t portEntries = PortCount() + MagneticPortCount();
  const uint64_t need =
      CardBytesNeeded(*mode_, nodeCount_, grid_.mediumCount,
                      static_cast<int64_t>(wallNodes_.size()), GatheredCount(), portEntries);
  // The largest single buffer is one state slot (8 bytes per node) or the medium table; e.g. 1000
  // x 1000 nodes give an 8,000,000-byte slot.
  const uint64_t largestArray = std::max<uint64_t>(
      8 * static_cast<uint64_t>(nodeCount_),
      8 * static_cast<uint64_t>(mode_->admittanceCount) * static_cast<uint64_t>(grid_.mediumCount));
  if (largestArray > device_.maxAllocationBytes ||
      static_cast<double>(need) >
          kUsableMemoryShare * static_cast<double>(device_.globalMemoryBytes))
    return FallBack(platform::FormatC("CPU (the grid needs %.2f GB, card %s has %.2f GB)",
                                      static_cast<double>(need) / kGiB, device_.name.c_str(),
                                      static_cast<double>(device_.globalMemoryBytes) / kGiB));
  // The context and program are rebuilt only when the device or the mode card differs from the one
  // they were built for; pointers are compared, so two distinct mode cards never share a program.
  if (contextDevice_ != device_.device || programMode_ != mode_ || !context_) {
    Release();
    if (!BuildProgram()) return false;
  }
  // The error is moved into the status text and error_ is cleared, so it does not carry into the
  // next step; the partly made buffers are freed.
  if (!UploadGrid()) {
    std::string text =
        platform::FormatC("CPU (memory on %s: %s)", device_.name.c_str(), error_.c_str());
    error_.clear();
    ReleaseBuffers();
    return FallBack(std::move(text));
  }
  status_ = platform::FormatC("GPU %d: %s (%s, driver %s, %.1f GB)", card, device_.name.c_str(),
                              device_.deviceVersion.c_str(), device_.driverVersion.c_str(),
                              static_cast<double>(device_.globalMemoryBytes) / kGiB);
  // onCard_ tells Finish that there is something to read back and release.
  onCard_ = true;
  return true;
}

// Clears the last step's lists, then flattens the records. Port, magnetic-port and excitation
// nodes each add their square to the gather set. Each wall group appends its entries to five
// parallel arrays; zero groups store 0.0 terms, since their kernel is given only the node indices.
bool GpuContext::CollectRecords(const GpuStepRecords& records) {
  groups_.clear();
  wallNodes_.clear();
  wallMediumTerms_.clear();
  wallLoadTerms_.clear();
  wallFactors_.clear();
  wallHistory_.clear();
  gather_.clear();
  ports_.clear();
  magneticPorts_.clear();
  // A refusal text from the records or from a block sends the step to the processor, with that
  // text as status.
  if (!records.refusal.empty()) return FallBack(records.refusal);
  for (int64_t n : records.portNodes) {
    if (n < 0 || n >= nodeCount_) return FallBack("CPU (a port node is outside the grid)");
    CollectNeighbourhood(gather_, n);
    ports_.push_back(n);
  }
  for (int64_t n : records.magneticPortNodes) {
    if (n < 0 || n >= nodeCount_) return FallBack("CPU (a port node is outside the grid)");
    CollectNeighbourhood(gather_, n);
    magneticPorts_.push_back(n);
  }
  for (int64_t n : records.exciteNodes) {
    if (n < 0 || n >= nodeCount_) return FallBack("CPU (a port node is outside the grid)");
    CollectNeighbourhood(gather_, n);
  }
  for (const GpuBoundaryBlock& block : records.boundaries) {
    if (!block.refusal.empty()) return FallBack(block.refusal);
    for (const GpuWallGroup& group : block.groups) {
      if (group.count == 0) continue;  // no nodes: no effect on either path
      const bool zero = group.kind == GpuWallGroup::kZero;
      // offset is the group's first entry in the flat wall arrays, so its launch addresses entries
      // offset to offset + count - 1.
      const int64_t offset = static_cast<int64_t>(wallNodes_.size());
      for (int64_t i = 0; i < group.count; ++i) {
        const int64_t n = group.nodes[i];
        if (n < 0 || n >= nodeCount_) return FallBack("CPU (a block node is outside the grid)");
        wallNodes_.push_back(n);
        wallMediumTerms_.push_back(zero ? 0.0 : group.mediumTerms[i]);
        wallLoadTerms_.push_back(zero ? 0.0 : group.loadTerms[i]);
        wallFactors_.push_back(zero ? 0.0 : group.factors[i]);
        wallHistory_.push_back(zero ? 0.0 : group.history[i]);
      }
      // The history pointer is kept so that Finish can copy the card's history back into the
      // hook's array.
      groups_.push_back(GpuBlockGroup{group.kind, group.full1, group.full2, group.along1,
                                      group.along2, offset, group.count,
                                      zero ? nullptr : group.history});
    }
  }
  // Whenever there is anything to gather, the square around node 0 is gathered too.
  if (!gather_.empty()) CollectNeighbourhood(gather_, 0);
  // Overlapping squares count once; e.g. two ports next to each other in a row, away from the
  // edges, share 72 of their 81 nodes.
  SortUnique(gather_);
  SortUnique(ports_);
  SortUnique(magneticPorts_);
  gatherPositions_.resize(gather_.size());
  // Identity positions let a scatter over the whole gather set take packed record i for gathered
  // node i.
  for (size_t i = 0; i < gather_.size(); ++i) gatherPositions_[i] = static_cast<int64_t>(i);
  // The ports' places in the gather set, so RestorePorts can take their values from the same
  // packed records.
  portPositions_ = PositionsIn(gather_, ports_);
  magneticPortPositions_ = PositionsIn(gather_, magneticPorts_);
  // SlotCount doubles per gathered node, node after node: record i starts at i * SlotCount.
  packed_.assign(static_cast<size_t>(SlotCount()) * gather_.size(), 0.0);
  return true;
}

// Indices are row-major, index = row * nX + column; e.g. with nX = 100, index 205 is row 2, column
// 5, and its square covers rows 0..6 (rows -2 and -1 skipped) and columns 1..9.
void GpuContext::CollectNeighbourhood(std::vector<int64_t>& set, int64_t index) const {
  const int64_t nX = grid_.nX;
  const int64_t row = index / nX;
  const int64_t column = index % nX;
  for (int64_t r = row - kNeighbourhoodRadius; r <= row + kNeighbourhoodRadius; ++r) {
    if (r < 0 || r >= grid_.nY) continue;
    for (int64_t c = column - kNeighbourhoodRadius; c <= column + kNeighbourhoodRadius; ++c)
      if (c >= 0 && c < nX) set.push_back(r * nX + c);
  }
}

// Creates the context, queue, program and kernels in turn, each only if the previous call returned
// CL_SUCCESS; any failure releases what was made and falls back with the OpenCL error name.
bool GpuContext::BuildProgram() {
  cl_int code = CL_SUCCESS;
  const cl_context_properties properties[] = {
      CL_CONTEXT_PLATFORM, reinterpret_cast<cl_context_properties>(device_.platform), 0};
  context_ = api_.clCreateContext(properties, 1, &device_.device, nullptr, nullptr, &code);
  if (code == CL_SUCCESS) queue_ = api_.clCreateCommandQueue(context_, device_.device, 0, &code);
  if (code == CL_SUCCESS) {
    program_ =
        api_.clCreateProgramWithSource(context_, GpuModeCard::kSourceParts,
                                       const_cast<const char**>(mode_->source), nullptr, &code);
  }
  // No options: in particular no -cl-mad-enable or -cl-fast-relaxed-math,
  // which would let the card round differently from the processor.
  if (code == CL_SUCCESS)
    code = api_.clBuildProgram(program_, 1, &device_.device, "", nullptr, nullptr);
  // The loop stops at the first kernel that fails to be created.
  for (int k = 0; k < kKernelCount && code == CL_SUCCESS; ++k)
    kernels_[k] = api_.clCreateKernel(program_, mode_->kernelNames[k], &code);
  if (code != CL_SUCCESS) {
    std::string text = platform::FormatC("CPU (OpenCL start on %s failed: %s)",
                                         device_.name.c_str(), platform::GetClErrorName(code));
    Release();
    return FallBack(std::move(text));
  }
  // Remembers whom this program belongs to, for the reuse test in StartOwned.
  contextDevice_ = device_.device;
  programMode_ = mode_;
  return true;
}

cl_mem GpuContext::CreateBuffer(size_t bytes, const void* host) {
  // OpenCL refuses zero-size buffers, so an empty array still gets 8 bytes.
  if (bytes == 0) bytes = 8;
  cl_int code = CL_SUCCESS;
  // With a host pointer, the contents are copied into the buffer when it is created.
  cl_mem_flags flags = CL_MEM_READ_WRITE | (host ? CL_MEM_COPY_HOST_PTR : 0);
  cl_mem buffer = api_.clCreateBuffer(context_, flags, bytes, const_cast<void*>(host), &code);
  if (code != CL_SUCCESS || !buffer) {
    RecordError(platform::FormatC("buffer of %.2f GB: %s", static_cast<double>(bytes) / kGiB,
                                  platform::GetClErrorName(code)));
    return nullptr;
  }
  return buffer;
}

bool GpuContext::UploadGrid() {
  const size_t nodeBytes = static_cast<size_t>(nodeCount_) * sizeof(double);
  // Buffer creation never stops early: a failure only records an error, and the check after all
  // creations stops before any write.
  for (int j = 0; j < SlotCount(); ++j) buffers_[kState0 + j] = CreateBuffer(nodeBytes, nullptr);
  buffers_[kMedium] = CreateBuffer(static_cast<size_t>(nodeCount_) * sizeof(uint32_t), nullptr);
  buffers_[kTable] =
      CreateBuffer(static_cast<size_t>(grid_.mediumCount * mode_->admittanceCount) * sizeof(double),
                   grid_.admittanceTable);
  const size_t entries = wallNodes_.size();
  if (entries > 0) {
    buffers_[kWallNodes] = CreateBuffer(entries * sizeof(int64_t), wallNodes_.data());
    buffers_[kWallMediumTerms] = CreateBuffer(entries * sizeof(double), wallMediumTerms_.data());
    buffers_[kWallLoadTerms] = CreateBuffer(entries * sizeof(double), wallLoadTerms_.data());
    buffers_[kWallFactors] = CreateBuffer(entries * sizeof(double), wallFactors_.data());
    buffers_[kWallHistory] = CreateBuffer(entries * sizeof(double), wallHistory_.data());
  }
  if (!gather_.empty()) {
    buffers_[kGather] = CreateBuffer(gather_.size() * sizeof(int64_t), gather_.data());
    buffers_[kGatherPos] =
        CreateBuffer(gatherPositions_.size() * sizeof(int64_t), gatherPositions_.data());
    buffers_[kPacked] = CreateBuffer(packed_.size() * sizeof(double), nullptr);
  }
  if (!ports_.empty()) {
    buffers_[kPorts] = CreateBuffer(ports_.size() * sizeof(int64_t), ports_.data());
    buffers_[kPortPos] =
        CreateBuffer(portPositions_.size() * sizeof(int64_t), portPositions_.data());
  }
  if (!magneticPorts_.empty()) {
    buffers_[kMagneticPorts] =
        CreateBuffer(magneticPorts_.size() * sizeof(int64_t), magneticPorts_.data());
    buffers_[kMagneticPortPos] = CreateBuffer(magneticPortPositions_.size() * sizeof(int64_t),
                                              magneticPortPositions_.data());
  }
  if (!error_.empty()) return false;

  // The host keeps one array per slot, so each chunk goes straight from it.
  for (int j = 0; j < SlotCount() && error_.empty(); ++j) {
    // Blocking writes of chunkNodes_ nodes each; e.g. 2,500,000 nodes in chunks of 1,000,000 go as
    // 1,000,000, 1,000,000 and 500,000.
    for (int64_t first = 0; first < nodeCount_; first += chunkNodes_) {
      const int64_t count = std::min(chunkNodes_, nodeCount_ - first);
      const cl_int code = api_.clEnqueueWriteBuffer(
          queue_, buffers_[kState0 + j], CL_TRUE, static_cast<size_t>(first) * sizeof(double),
          static_cast<size_t>(count) * sizeof(double), grid_.slots[j] + first, 0, nullptr, nullptr);
      if (code != CL_SUCCESS) {
        RecordError(platform::FormatC("GPU upload: %s", platform::GetClErrorName(code)));
        break;
      }
    }
  }
  if (error_.empty()) {
    // mediumIndices fills one chunk at a time into a staging block sized for one chunk; because
    // each write blocks, the block can be reused for the next chunk.
    std::vector<uint32_t> staging(static_cast<size_t>(std::min(chunkNodes_, nodeCount_)));
    for (int64_t first = 0; first < nodeCount_; first += chunkNodes_) {
      const int64_t count = std::min(chunkNodes_, nodeCount_ - first);
      grid_.mediumIndices(first, count, staging.data());
      const cl_int code = api_.clEnqueueWriteBuffer(
          queue_, buffers_[kMedium], CL_TRUE, static_cast<size_t>(first) * sizeof(uint32_t),
          static_cast<size_t>(count) * sizeof(uint32_t), staging.data(), 0, nullptr, nullptr);
      if (code != CL_SUCCESS) {
        RecordError(platform::FormatC("GPU upload: %s", platform::GetClErrorName(code)));
        break;
      }
    }
  }
  if (error_.empty()) {
    // The queue is drained so that a failure from any queued write is seen before the upload
    // counts as done.
    const cl_int code = api_.clFinish(queue_);
    if (code != CL_SUCCESS)
      RecordError(platform::FormatC("upload: %s", platform::GetClErrorName(code)));
  }
  return error_.empty();
}

// Stops at the first failed read and records its error; the host arrays are then partly updated.
bool GpuContext::Download() {
  for (int j = 0; j < SlotCount(); ++j) {
    for (int64_t first = 0; first < nodeCount_; first += chunkNodes_) {
      const int64_t count = std::min(chunkNodes_, nodeCount_ - first);
      const cl_int code = api_.clEnqueueReadBuffer(
          queue_, buffers_[kState0 + j], CL_TRUE, static_cast<size_t>(first) * sizeof(double),
          static_cast<size_t>(count) * sizeof(double), grid_.slots[j] + first, 0, nullptr, nullptr);
      if (code != CL_SUCCESS) {
        RecordError(platform::FormatC("GPU download: %s", platform::GetClErrorName(code)));
        return false;
      }
    }
  }
  return true;
}

bool GpuContext::Finish() {
  // Without a card step there is nothing to read or release. Otherwise the node arrays and the
  // wall history are read only while no error is recorded, and the buffers and card are released
  // on every path.
  if (!onCard_) return true;
  if (error_.empty()) Download();
  // The history buffer exists only when the step had wall entries.
  if (error_.empty() && buffers_[kWallHistory]) {
    const cl_int code = api_.clEnqueueReadBuffer(queue_, buffers_[kWallHistory], CL_TRUE, 0,
                                                 wallHistory_.size() * sizeof(double),
                                                 wallHistory_.data(), 0, nullptr, nullptr);
    if (code != CL_SUCCESS) {
      RecordError(platform::FormatC("read of absorber states: %s", platform::GetClErrorName(code)));
    } else {
      // A run continued on the processor goes on from the card's history.
      for (const GpuBlockGroup& group : groups_)
        if (group.history)
          std::copy_n(wallHistory_.data() + group.offset, group.count, group.history);
    }
  }
  ReleaseBuffers();
  FreeCard();
  return error_.empty();
}

void GpuContext::ReleaseBuffers() {
  // Waits for the queue, so every queued command has completed before its buffers are released.
  if (queue_) api_.clFinish(queue_);
  for (cl_mem& buffer : buffers_) {
    if (buffer) api_.clReleaseMemObject(buffer);
    buffer = nullptr;
  }
  onCard_ = false;
}

void GpuContext::Release() {
  ReleaseBuffers();
  for (cl_kernel& kernel : kernels_) {
    if (kernel) api_.clReleaseKernel(kernel);
    kernel = nullptr;
  }
  if (program_) api_.clReleaseProgram(program_);
  if (queue_) api_.clReleaseCommandQueue(queue_);
  if (context_) api_.clReleaseContext(context_);
  program_ = nullptr;
  queue_ = nullptr;
  context_ = nullptr;
  contextDevice_ = nullptr;
  programMode_ = nullptr;
}

// ---- The card step ----------------------------------------------------------

bool GpuContext::Enqueue1D(Kernel kernel, int64_t count, const char* what) {
  // The global size is count rounded up to whole work-groups, so it can exceed count; each 1-D
  // kernel is also given count as an argument.
  const size_t local = kListGroupSize;
  const size_t global = RoundUp(count, kListGroupSize);
  const cl_int code = api_.clEnqueueNDRangeKernel(queue_, kernels_[kernel], 1, nullptr, &global,
                                                  &local, 0, nullptr, nullptr);
  if (code != CL_SUCCESS) {
    RecordError(platform::FormatC("GPU %s: %s", what, platform::GetClErrorName(code)));
    return false;
  }
  return true;
}

bool GpuContext::UpdateNodes(int k) {
  // The pass covers only interior nodes, (nX - 2) x (nY - 2); e.g. a 102 x 52 grid launches 100 x
  // 50 items, rounded up to whole work-groups.
  if (grid_.nX < 3 || grid_.nY < 3) return true;  // no interior node
  cl_kernel kernel = kernels_[GpuModeCard::kPass];
  cl_uint arg = 0;
  // The mode card names which state slots the pass uses in phase k.
  for (int i = 0; i < mode_->passSlotCount; ++i)
    api_.clSetKernelArg(kernel, arg++, sizeof(cl_mem), &buffers_[mode_->passSlot(k, i)]);
  api_.clSetKernelArg(kernel, arg++, sizeof(cl_mem), &buffers_[kMedium]);
  api_.clSetKernelArg(kernel, arg++, sizeof(cl_mem), &buffers_[kTable]);
  const cl_int nX = grid_.nX, nY = grid_.nY;
  api_.clSetKernelArg(kernel, arg++, sizeof nX, &nX);
  api_.clSetKernelArg(kernel, arg, sizeof nY, &nY);
  const size_t local[2] = {kPassGroupWidth, kPassGroupHeight};
  const size_t global[2] = {RoundUp(nX - 2, kPassGroupWidth), RoundUp(nY - 2, kPassGroupHeight)};
  const cl_int code =
      api_.clEnqueueNDRangeKernel(queue_, kernel, 2, nullptr, global, local, 0, nullptr, nullptr);
  if (code != CL_SUCCESS) {
    RecordError(platform::FormatC("GPU node update: %s", platform::GetClErrorName(code)));
    return false;
  }
  return true;
}

bool GpuContext::RunBlocks(int k) {
  // The wall formulas read the newest level, the one the pass read from.
  const cl_mem w = buffers_[k], u = buffers_[mode_->passSlot(k, 1)];
  for (const GpuBlockGroup& group : groups_) {
    const cl_long offset = group.offset, count = group.count;
    if (group.kind == GpuWallGroup::kZero) {
      cl_kernel kernel = kernels_[GpuModeCard::kZero];
      api_.clSetKernelArg(kernel, 0, sizeof(cl_mem), &w);
      api_.clSetKernelArg(kernel, 1, sizeof(cl_mem), &buffers_[kWallNodes]);
      api_.clSetKernelArg(kernel, 2, sizeof offset, &offset);
      api_.clSetKernelArg(kernel, 3, sizeof count, &count);
      if (!Enqueue1D(GpuModeCard::kZero, count, "blocks")) return false;
      continue;
    }
    // Any kind other than half and three-quarter goes to the quarter kernel.
    const Kernel which = group.kind == GpuWallGroup::kHalf           ? GpuModeCard::kHalf
                         : group.kind == GpuWallGroup::kThreeQuarter ? GpuModeCard::kThreeQuarter
                                                                     : GpuModeCard::kQuarter;
    cl_kernel kernel = kernels_[which];
    const cl_mem args[] = {w,
                           u,
                           buffers_[kWallNodes],
                           buffers_[kWallMediumTerms],
                           buffers_[kWallLoadTerms],
                           buffers_[kWallFactors],
                           buffers_[kWallHistory]};
    for (cl_uint i = 0; i < 7; ++i) api_.clSetKernelArg(kernel, i, sizeof(cl_mem), &args[i]);
    // The neighbour offsets, offset and count follow the seven buffers as arguments 7 to 12.
    const cl_long numbers[] = {group.full1, group.full2, group.along1, group.along2, offset, count};
    for (cl_uint i = 0; i < 6; ++i)
      api_.clSetKernelArg(kernel, 7 + i, sizeof(cl_long), &numbers[i]);
    if (!Enqueue1D(which, count, "blocks")) return false;
  }
  return true;
}

bool GpuContext::ReadPorts() {
  // The gather kernel packs each gathered node's slots into kPacked, a blocking read brings them
  // into packed_, and they are spread into the host slot arrays; e.g. with 6 slots, slot j of
  // gathered node i is packed_[6 * i + j].
  if (gather_.empty()) return true;
  cl_kernel kernel = kernels_[GpuModeCard::kGather];
  const cl_uint slots = static_cast<cl_uint>(SlotCount());
  // State slot j is buffers_[j], since kState0 is 0.
  for (cl_uint j = 0; j < slots; ++j) api_.clSetKernelArg(kernel, j, sizeof(cl_mem), &buffers_[j]);
  api_.clSetKernelArg(kernel, slots, sizeof(cl_mem), &buffers_[kGather]);
  api_.clSetKernelArg(kernel, slots + 1, sizeof(cl_mem), &buffers_[kPacked]);
  const cl_long count = GatheredCount();
  api_.clSetKernelArg(kernel, slots + 2, sizeof count, &count);
  if (!Enqueue1D(GpuModeCard::kGather, count, "ports")) return false;
  const cl_int code = api_.clEnqueueReadBuffer(queue_, buffers_[kPacked], CL_TRUE, 0,
                                               packed_.size() * sizeof(double), packed_.data(), 0,
                                               nullptr, nullptr);
  if (code != CL_SUCCESS) {
    RecordError(platform::FormatC("GPU ports read: %s", platform::GetClErrorName(code)));
    return false;
  }
  const size_t width = static_cast<size_t>(SlotCount());
  for (size_t i = 0; i < gather_.size(); ++i)
    for (size_t j = 0; j < width; ++j) grid_.slots[j][gather_[i]] = packed_[width * i + j];
  return true;
}

bool GpuContext::WritePorts() {
  if (gather_.empty()) return true;
  // packed_ is next written by the blocking read of the next ReadPorts; the
  // in-order queue has finished this write by then.
  const size_t slots = static_cast<size_t>(SlotCount());
  // Packs in the same node-major layout ReadPorts unpacks; the scatter enqueued next runs after
  // this non-blocking write on the same queue.
  for (size_t i = 0; i < gather_.size(); ++i)
    for (size_t j = 0; j < slots; ++j) packed_[slots * i + j] = grid_.slots[j][gather_[i]];
  const cl_int code = api_.clEnqueueWriteBuffer(queue_, buffers_[kPacked], CL_FALSE, 0,
                                                packed_.size() * sizeof(double), packed_.data(), 0,
                                                nullptr, nullptr);
  if (code != CL_SUCCESS) {
    RecordError(platform::FormatC("GPU ports write: %s", platform::GetClErrorName(code)));
    return false;
  }
  return Scatter(kGather, kGatherPos, GatheredCount());
}

bool GpuContext::RestorePorts(bool magnetic) {
  // Scatters from the same packed buffer again, now only to the port nodes, through their
  // positions in the gather set; with no ports there is nothing to do.
  if (magnetic)
    return MagneticPortCount() == 0 ||
           Scatter(kMagneticPorts, kMagneticPortPos, MagneticPortCount());
  return PortCount() == 0 || Scatter(kPorts, kPortPos, PortCount());
}

bool GpuContext::Scatter(Buffer index, Buffer position, int64_t count) {
  // Kernel arguments: the slot buffers, then the index list, the positions, the packed buffer and
  // the count.
  cl_kernel kernel = kernels_[GpuModeCard::kScatter];
  const cl_uint slots = static_cast<cl_uint>(SlotCount());
  for (cl_uint j = 0; j < slots; ++j) api_.clSetKernelArg(kernel, j, sizeof(cl_mem), &buffers_[j]);
  api_.clSetKernelArg(kernel, slots, sizeof(cl_mem), &buffers_[index]);
  api_.clSetKernelArg(kernel, slots + 1, sizeof(cl_mem), &buffers_[position]);
  api_.clSetKernelArg(kernel, slots + 2, sizeof(cl_mem), &buffers_[kPacked]);
  const cl_long n = count;
  api_.clSetKernelArg(kernel, slots + 3, sizeof n, &n);
  return Enqueue1D(GpuModeCard::kScatter, count, "ports");
}

}  // namespace kor::core
