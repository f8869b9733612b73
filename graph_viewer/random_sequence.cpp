/*
 * Maps one sequence value to a uniform shift within ±range and keeps the single program-wide
 * sequence.
 */
#include "graph_viewer/random_sequence.h"

namespace kor {

double RandomDeviation(double value, double range, RandomSequence& sequence) {
  return value + (static_cast<double>(sequence.Next()) * 2 / kRandomSequenceMax - 1) * range;
}

RandomSequence& UiRandomSequence() {
  static RandomSequence sequence;
  return sequence;
}

}  // namespace kor
