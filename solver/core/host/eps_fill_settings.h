#pragma once
// How dielectric blocks fill the medium: a plain record of the run settings,
// filled at start-up from KOR_EPS_FAST, KOR_EPS_THREADS and KOR_EPS_SMALL.

namespace kor::core {

struct EpsFillSettings {
  // Off: every block builds its node list and evaluates its expression node
  // by node (no parallel fill, no once-per-block constants).
  bool fast = true;
  // Worker threads of the parallel fill, 1 to 64; 0: from the processors.
  int threads = 0;
  // Blocks of fewer samples than this fill on the calling thread.
  double smallThreshold = 1000.0;
};

}  // namespace kor::core
