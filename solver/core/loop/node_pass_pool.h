#pragma once
// NodePassPool: the persistent threads of one run's node pass. Created once
// per run (not per step of time), it runs one job per phase: every band
// index 0 .. ThreadCount()-1 once, band 0 on the calling thread, and
// returns when all bands are done. That return is the phase's barrier: the
// hooks between two node passes run on the calling thread alone.
//
// Waiting spins briefly and then sleeps on the futex behind
// std::atomic::wait, so idle workers cost nothing while hooks run long.
//
// Pinned, band i runs on the i-th processor of the process's affinity
// mask for the pool's life (the calling thread too, its mask restored at
// Shutdown): a band's rows then stay in its processor's caches from one
// job to the next.

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace kor::core {

// Number of processors this process may run on (its affinity mask), at least 1.
int UsableProcessorCount();

class NodePassPool {
 public:
  using Job = void (*)(void* context, int band);

  // Starts threadCount-1 worker threads (threadCount at least 1), pinned
  // when pin is set and the mask has a processor for every band.
  explicit NodePassPool(int threadCount, bool pin = false);
  ~NodePassPool();  // joins the workers
  NodePassPool(const NodePassPool&) = delete;
  NodePassPool& operator=(const NodePassPool&) = delete;

  int ThreadCount() const { return static_cast<int>(workers_.size()) + 1; }
  bool Pinned() const { return pinned_; }

  // Runs job(context, band) for every band; band 0 on the calling thread.
  // Requires: not called concurrently; job does not throw.
  void Run(Job job, void* context);

  // Stops and joins the workers; afterwards WorkerUserSeconds and
  // WorkerSystemSeconds hold the time they used. Further Run calls run
  // every band here.
  void Shutdown();
  double WorkerUserSeconds() const { return workerUserSeconds_; }
  double WorkerSystemSeconds() const { return workerSystemSeconds_; }

 private:
  void WorkerMain(int band);

  std::vector<std::thread> workers_;
  std::vector<int> processors_;  // pinned: band i's processor
  bool pinned_ = false;
  pthread_t owner_{};
  cpu_set_t ownerMask_{};
  std::atomic<uint64_t> generation_{0};
  std::atomic<int> pending_{0};
  std::atomic<bool> stopping_{false};
  Job job_ = nullptr;
  void* context_ = nullptr;
  std::atomic<double> userSeconds_{0.0};
  std::atomic<double> systemSeconds_{0.0};
  double workerUserSeconds_ = 0.0;
  double workerSystemSeconds_ = 0.0;
};

// Runs f(i) for i = 0 .. pool.ThreadCount()-1, one index per thread, and
// returns when all are done.
template <class F>
void RunOnEachThread(NodePassPool& pool, F& f) {
  pool.Run([](void* context, int i) { (*static_cast<F*>(context))(i); }, &f);
}

}  // namespace kor::core
