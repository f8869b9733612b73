#pragma once
// The pseudo-random numbers of the deviation tool: the classic linear
// congruential generator (state × 214013 + 2531011 modulo 2^32, value = bits
// 16 to 30), starting from state 1 and never seeded, so the first deviation
// after a program start is the same in every run.

#include <cstdint>

namespace kor {

class RandomSequence {
 public:
  // The next value, 0 to 32767.
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7fff);
  }

 private:
  uint32_t state_ = 1;
};

inline constexpr int kRandomSequenceMax = 32767;

// value moved uniformly within ±range: value + (r·2/32767 − 1)·range with
// the next value r of sequence.
double RandomDeviation(double value, double range, RandomSequence& sequence);

// The program's sequence. Owned by the user-interface thread: use it from
// that thread only.
RandomSequence& UiRandomSequence();

}  // namespace kor
