// CKorVXHNodeDiel::SetBlockEps and its workers (see eps_parallel_fill.h).

#include "solver/core/blocks/eps_parallel_fill.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/sections/block_list.h"
#include "foundation/sections/indan_param.h"
#include "platform/c_locale.h"
#include "solver/core/blocks/eps_expression.h"
#include "solver/core/blocks/node_diel.h"

namespace kor::core {

using platform::FormatC;

template <class Shape>
void EpsFillWorker(const Shape& shape, EpsFillJob& job) {
  const BlockLattice& lattice = *job.lattice;
  std::optional<ScopedExpressionContext> context;
  // A constant fill never evaluates, so it gets no context. Otherwise each worker gets its own
  // context copied from the calculation thread's, so setting x and y does not race with other
  // workers.
  if (job.kind != kEpsConstant) context.emplace(job.parentContext);
  int64_t filled = 0;
  const int64_t rows = lattice.rows;
  while (!job.errorFlag.load() && !job.cancelFlag.load()) {
    // fetch_add hands each worker a disjoint block of 8 rows. Workers may push the counter past
    // rows; the check below then ends their loop.
    const int64_t first = job.nextRow.fetch_add(8);
    if (first >= rows) break;
    const int64_t end = std::min<int64_t>(first + 8, rows);
    for (int64_t k64 = first; k64 < end; ++k64) {
      const int k = static_cast<int>(k64);
      if (job.errorFlag.load()) break;
      // A zero runFlag means a stop was requested. cancelFlag is set so every worker leaves at its
      // next loop check.
      if (job.runFlag != nullptr && job.runFlag->load(std::memory_order_relaxed) == 0) {
        job.cancelFlag.exchange(1);
        break;
      }
      bool failed = false;
      for (int j = 0; j < lattice.columns; ++j) {
        double weight;
        if (!EpsJobNodeWeight(shape, job, j, k, &weight)) continue;
        double value = job.value;
        if (job.kind != kEpsConstant) {
          // When evaluation fails, errorFlag stops all workers. The unfinished row is not counted
          // in rowsDone.
          if (job.program->EvalAt(lattice.nodeX[j], lattice.nodeY[k], value) != 0) {
            job.errorFlag.exchange(1);
            failed = true;
            break;
          }
        }
        AddMediumValue(job.medium, lattice.NodeOf(j, k), weight * value);
        ++filled;
      }
      if (failed) break;
      job.rowsDone.fetch_add(1);
    }
  }
  // Each worker adds its node count once, at the end, so the shared counter is not touched for
  // every node.
  job.nodesFilled.fetch_add(filled);
}

// The template is defined only in this file, so each shape that SetBlockEps uses is instantiated
// here.
template void EpsFillWorker<BoxShape>(const BoxShape&, EpsFillJob&);
template void EpsFillWorker<RingSectorShape>(const RingSectorShape&, EpsFillJob&);
template void EpsFillWorker<PolygonShape>(const PolygonShape&, EpsFillJob&);

namespace {

// Shapes without local samples are declined when the clipped box would hold more nodes than this,
// before any lattice is built.
constexpr double kMostBoxNodes = 144115188075855872.0;  // 2^57
constexpr auto kReportSlice = std::chrono::milliseconds(250);

// Workers run one step below normal priority (on Linux the nice value is
// per thread). Failing to lower it changes nothing else.
void LowerThreadPriority() {
  const id_t tid = static_cast<id_t>(gettid());
  // errno is cleared first because getpriority can legitimately return -1, so only errno shows a
  // failure.
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, tid);
  if (errno == 0) setpriority(PRIO_PROCESS, tid, current + 1);
}

// Runs the workers of job: inline, or on threads waited for in 250 ms
// slices with progress. Returns false when a thread could not be started
// (every started one has been stopped and joined).
template <class Shape>
bool RunWorkers(CKorVXHNodeDiel& block, const Shape& shape, EpsFillJob& job) {
  const int threadCount = EpsThreadCount(block.epsFill.threads);
  const double samples = static_cast<double>(job.lattice->rows) * job.lattice->columns;
  if (EpsFillRunsInline(samples, block.epsFill.smallThreshold, threadCount)) {
    EpsFillWorker(shape, job);
    return true;
  }
  std::mutex mutex;
  std::condition_variable finishedSignal;
  // finished is guarded by mutex. Each thread increments it last, even after an exception in the
  // fill.
  size_t finished = 0;
  std::vector<std::thread> threads;
  threads.reserve(threadCount);
  bool started = true;
  for (int i = 0; i < threadCount; ++i) {
    try {
      // The lambda captures locals by reference. This is sound only because every started thread
      // is joined before RunWorkers returns.
      threads.emplace_back([&] {
        LowerThreadPriority();
        // An exception must not leave a worker thread: it would end the process.
        try {
          EpsFillWorker(shape, job);
        } catch (...) {
          job.outOfMemory.store(1);
          job.cancelFlag.store(1);
        }
        std::lock_guard<std::mutex> lock(mutex);
        ++finished;
        finishedSignal.notify_all();
      });
    } catch (const std::system_error&) {
      job.cancelFlag.store(1);
      started = false;
      break;
    }
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    // wait_for returns false on each 250 ms timeout, which triggers a progress report. Its
    // predicate compares against threads.size(), so a partial start still finishes. The lock is
    // released while reporting so finishing workers are not blocked.
    while (
        !finishedSignal.wait_for(lock, kReportSlice, [&] { return finished == threads.size(); })) {
      // Progress is done rows times columns, which counts uncovered samples as well.
      const double done = static_cast<double>(job.rowsDone.load()) * job.lattice->columns;
      lock.unlock();
      block.StatusPane1(FormatC("n:%.0f", done));
      lock.lock();
    }
  }
  for (std::thread& thread : threads) thread.join();
  return started;
}

// Returns 0 when it declines the block: a failed clip, an oversized box, a bad lattice or no
// covered node. It returns 1 when it has handled the block, including when it has set an error.
template <class Shape>
int FillShape(CKorVXHNodeDiel& block, const Shape& shape, const CKorVXH_BlockList* entry,
              const CKorVXH_IndanParam& params, const std::string& folder, double* column) {
  ClippedBox box;
  if (ClipToGrid(shape.Bounds(), params, box) != ClipFailure::kNone) return 0;
  if (!Shape::kLocalSamples &&
      static_cast<double>(box.Columns()) * static_cast<double>(box.Rows()) > kMostBoxNodes) {
    return 0;
  }
  BlockLattice lattice;
  if (!BuildBlockLattice(box, Shape::kLocalSamples, block.x0, block.y0, params, lattice)) return 0;
  // The nodes must be strictly increasing so that distinct rows never share a node; the workers
  // add without a lock.
  if (!lattice.NodesStrictlyIncreasing()) return 0;

  EpsFillJob job;
  job.parameters = &params;
  job.medium = column;
  job.lattice = &lattice;
  job.runFlag = block.runFlag;
  job.text = block.material;
  job.kind = ClassifyEpsExpression(job.text);

  double weight;
  int firstJ = -1, firstK = -1, lastJ = -1, lastK = -1;
  // Finds the first covered sample, scanning columns outer and rows inner. The scan at 344 finds
  // the last one the same way in reverse.
  for (int j = 0; j < lattice.columns && firstJ < 0; ++j) {
    for (int k = 0; k < lattice.rows; ++k) {
      if (EpsJobNodeWeight(shape, job, j, k, &weight)) {
        firstJ = j;
        firstK = k;
        break;
      }
    }
  }
  if (firstJ < 0) return 0;
  for (int j = lattice.columns - 1; j >= 0 && lastJ < 0; --j) {
    for (int k = lattice.rows - 1; k >= 0; --k) {
      if (EpsJobNodeWeight(shape, job, j, k, &weight)) {
        lastJ = j;
        lastK = k;
        break;
      }
    }
  }

  // After the file is written, block.material is read and classified again, so the fill uses the
  // text as it stands after that call.
  if constexpr (!Shape::kLocalSamples) {
    block.WriteEpsFileCounted(entry, params, folder);
    if (block.error.IsError()) return 1;
    job.text = block.material;
    job.kind = ClassifyEpsExpression(job.text);
  }
  block.StatusPane0(FormatC("Set block %d; eps = {%s}", block.blockNumber, job.text.c_str()));

  // Assignment texts are evaluated node by node on this thread through block.EvalEpsExpression.
  // Cancellation is checked once per column and progress is reported at most every 250 ms.
  if (job.kind == kEpsAssignments) {
    int64_t count = 0;
    auto lastReport = std::chrono::steady_clock::now();
    for (int j = 0; j < lattice.columns; ++j) {
      if (block.error.IsError()) break;
      if (!block.IsRunning()) {
        block.error.SetErrorString(
            FormatC("User cancel calculated eps array thread in Block %d", block.blockNumber));
        break;
      }
      for (int k = 0; k < lattice.rows && !block.error.IsError(); ++k) {
        if (!EpsJobNodeWeight(shape, job, j, k, &weight)) continue;
        const double value = block.EvalEpsExpression(lattice.nodeX[j], lattice.nodeY[k], params);
        AddMediumValue(column, lattice.NodeOf(j, k), value * weight);
        ++count;
      }
      const auto now = std::chrono::steady_clock::now();
      if (now - lastReport > kReportSlice) {
        block.StatusPane1(FormatC("n:%.0f", static_cast<double>(count)));
        lastReport = now;
      }
    }
    // nodeCount holds the nodes filled so far, even when an error ended the loop.
    block.nodeCount = count;
    return 1;
  }

  if (job.kind == kEpsConstant) {
    // A constant text is evaluated once, at the first covered node, and its value is reused for
    // every node.
    job.value = block.EvalEpsExpression(lattice.nodeX[firstJ], lattice.nodeY[firstK], params);
    if (block.error.IsError()) return 1;
  }
  // Taken on the calculation thread so that each worker can copy this context.
  job.parentContext = CurrentExpressionContext();
  std::optional<EpsProgram> program;
  if (job.kind != kEpsConstant) {
    // program lives in this frame, so job.program stays valid until RunWorkers has joined every
    // worker.
    program.emplace(job.text, params);
    job.program = &*program;
  }
  if (!RunWorkers(block, shape, job)) {
    block.error.SetErrorString(
        FormatC("Cannot start the eps worker threads for block %d", block.blockNumber));
    return 1;
  }
  // Each flag is checked in a fixed order, so only the first that applies sets the message.
  if (job.outOfMemory.load()) {
    block.error.SetErrorString(FormatC("Not enought memory for block %d", block.blockNumber));
    return 1;
  }
  if (job.cancelFlag.load()) {
    block.error.SetErrorString(
        FormatC("User cancel calculated eps array thread in Block %d", block.blockNumber));
    return 1;
  }
  // Each covered node is evaluated again serially. block.EvalEpsExpression sets its own error for
  // the first failing node; the generic message below is used only if none fails.
  if (job.errorFlag.load()) {
    // Find the failing node again here so the message names it.
    for (int j = 0; j < lattice.columns; ++j) {
      for (int k = 0; k < lattice.rows; ++k) {
        if (!EpsJobNodeWeight(shape, job, j, k, &weight)) continue;
        block.EvalEpsExpression(lattice.nodeX[j], lattice.nodeY[k], params);
        if (block.error.IsError()) return 1;
      }
    }
    block.error.SetErrorString(
        FormatC("Error in eps expression {%s} for block %d", job.text.c_str(), block.blockNumber));
    return 1;
  }
  // The evaluator's x, y, r, f end with the last node's values, as after a
  // node-by-node fill.
  block.EvalEpsExpression(lattice.nodeX[lastJ], lattice.nodeY[lastK], params);
  block.nodeCount = job.nodesFilled.load();
  return 1;
}

}  // namespace

// Returns 0, leaving the block untouched, when there is a prior error, no entry, an invalid medium
// view, fast fill switched off, no column for the slot, or an unknown shape code (0 box, 1 ring
// sector, 2 polygon).
int CKorVXHNodeDiel::SetBlockEps(const CKorVXH_BlockList* entry, const CKorVXH_IndanParam& params,
                                 const std::string& folder, const BlockMediumView& medium,
                                 int shape, int slot) {
  if (error.IsError() || entry == nullptr || !medium.IsValid() || !epsFill.fast) return 0;
  double* column = medium.Column(slot);
  if (column == nullptr) return 0;
  // x0 and y0 are stored before FillShape, which reads them from the block to place the lattice.
  x0 = entry->GetX0();
  y0 = entry->GetY0();
  switch (shape) {
    case 0:
      return FillShape(
          *this,
          BoxShape(x0, y0, entry->GetXmin(), entry->GetXmax(), entry->GetYmin(), entry->GetYmax()),
          entry, params, folder, column);
    case 1:
      return FillShape(*this,
                       RingSectorShape(x0, y0, entry->GetXmin(), entry->GetXmax(), entry->GetYmin(),
                                       entry->GetYmax()),
                       entry, params, folder, column);
    case 2:
      // A polygon needs both coordinate arrays and at least 3 points, or the fast fill declines
      // it.
      if (entry->GetPointsX() == nullptr || entry->GetPointsY() == nullptr ||
          entry->GetPointCount() < 3) {
        return 0;
      }
      return FillShape(
          *this,
          PolygonShape(x0, y0, entry->GetPointsX(), entry->GetPointsY(), entry->GetPointCount()),
          entry, params, folder, column);
    default:
      return 0;
  }
}

}  // namespace kor::core
