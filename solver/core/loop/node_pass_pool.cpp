/*
 * Persistent worker threads each run a job with their band index. A generation counter announces
 * each job and a pending counter reports its end. Both are waited on by spinning briefly, then
 * sleeping in atomic wait. The constructor may pin the caller and the workers to processors of the
 * caller's mask. Shutdown restores that mask and collects the workers' CPU time.
 */
#include "solver/core/loop/node_pass_pool.h"

#include <sched.h>
#include <sys/resource.h>

namespace kor::core {

namespace {

constexpr int kSpinIterations = 4000;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

template <class T, class Pred>
void SpinThenWait(const std::atomic<T>& value, Pred done) {
  for (int i = 0; i < kSpinIterations; ++i) {
    if (done(value.load(std::memory_order_acquire))) return;
    CpuRelax();
  }
  // atomic wait returns once the value differs from seen, and the loop then rechecks the
  // predicate.
  for (;;) {
    const T seen = value.load(std::memory_order_acquire);
    if (done(seen)) return;
    value.wait(seen, std::memory_order_acquire);
  }
}

void AddTo(std::atomic<double>& total, double x) {
  double old = total.load();
  // On failure old is reloaded with the current total, so additions from workers ending together
  // are not lost.
  while (!total.compare_exchange_weak(old, old + x)) {
  }
}

}  // namespace

int UsableProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Falls back to hardware_concurrency, then to 1.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const unsigned hw = std::thread::hardware_concurrency();
  return hw > 0 ? static_cast<int>(hw) : 1;
}

namespace {

bool PinTo(pthread_t thread, int processor) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(processor, &one);
  return pthread_setaffinity_np(thread, sizeof one, &one) == 0;
}

}  // namespace

NodePassPool::NodePassPool(int threadCount, bool pin) {
  // The calling thread runs band 0, so threadCount 4 starts 3 workers.
  const int workers = threadCount > 1 ? threadCount - 1 : 0;
  if (pin && workers > 0) {
    owner_ = pthread_self();
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (pthread_getaffinity_np(owner_, sizeof mask, &mask) == 0) {
      for (int c = 0; c < CPU_SETSIZE && static_cast<int>(processors_.size()) < workers + 1; ++c)
        if (CPU_ISSET(c, &mask)) processors_.push_back(c);
      // Pinning needs one processor per band, taken in mask order. With fewer processors, or when
      // pinning the caller fails, nothing is pinned.
      if (static_cast<int>(processors_.size()) == workers + 1 && PinTo(owner_, processors_[0])) {
        ownerMask_ = mask;
        pinned_ = true;
      }
    }
    if (!pinned_) processors_.clear();
  }
  workers_.reserve(static_cast<size_t>(workers));
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this, i] { WorkerMain(i + 1); });
}

NodePassPool::~NodePassPool() {
  Shutdown();
}

void NodePassPool::Run(Job job, void* context) {
  if (workers_.empty()) {
    job(context, 0);
    return;
  }
  // job_, context_ and pending_ are written before the release increment, so a worker that
  // acquires the new generation sees them.
  job_ = job;
  context_ = context;
  pending_.store(static_cast<int>(workers_.size()), std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  job(context, 0);
  SpinThenWait(pending_, [](int left) { return left == 0; });
}

void NodePassPool::WorkerMain(int band) {
  if (pinned_) PinTo(pthread_self(), processors_[static_cast<size_t>(band)]);
  uint64_t seen = 0;
  for (;;) {
    // seen takes the newest generation, so a job announced once is run once.
    SpinThenWait(generation_, [seen](uint64_t g) { return g != seen; });
    seen = generation_.load(std::memory_order_acquire);
    // Shutdown bumps the generation after setting stopping_, so a woken worker leaves here.
    if (stopping_.load(std::memory_order_acquire)) break;
    job_(context_, band);
    // The last worker to finish wakes the waiting caller.
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
  }
  rusage usage{};
  // RUSAGE_THREAD gives this worker's own time, added once as it exits.
  if (getrusage(RUSAGE_THREAD, &usage) == 0) {
    AddTo(userSeconds_, usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6);
    AddTo(systemSeconds_, usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6);
  }
}

void NodePassPool::Shutdown() {
  // The caller's mask is restored even when there are no workers to join.
  if (pinned_) {
    pthread_setaffinity_np(owner_, sizeof ownerMask_, &ownerMask_);
    pinned_ = false;
  }
  if (workers_.empty()) return;
  stopping_.store(true, std::memory_order_release);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  for (auto& t : workers_) t.join();
  workers_.clear();
  workerUserSeconds_ = userSeconds_.load();
  workerSystemSeconds_ = systemSeconds_.load();
}

}  // namespace kor::core
