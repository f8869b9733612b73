#pragma once
// FasterWayTrial: picks, turn by turn, the faster of two ways of doing the
// same work whose speed depends on the machine's load rather than on the
// task. Both ways are timed for a few turns, the faster one is kept for a
// while, then both are timed again. On a quiet machine one pool run of
// the phase blocks' zones with the hooks beats the hooks on the calling
// thread; with the processors shared, every extra wake-up and barrier of
// the pool costs more than the hooks.

#include <cstdint>

namespace kor::core {

class FasterWayTrial {
 public:
  static constexpr int kTrialTurns = 2;     // timed turns of each way
  static constexpr int kSettledTurns = 96;  // turns of the faster way between trials

  // The way (false or true) of the next turn.
  bool Next() const {
    if (turn_ < 2 * kTrialTurns) return turn_ >= kTrialTurns;
    return chosen_;
  }

  // The ticks of the turn just done the way Next() gave.
  void Record(int64_t ticks) {
    if (turn_ < 2 * kTrialTurns) {
      (turn_ >= kTrialTurns ? trueTicks_ : falseTicks_) += ticks;
      if (turn_ + 1 == 2 * kTrialTurns) chosen_ = trueTicks_ < falseTicks_;
    }
    if (++turn_ == 2 * kTrialTurns + kSettledTurns) Restart();
  }

  void Restart() {
    turn_ = 0;
    falseTicks_ = trueTicks_ = 0;
  }

 private:
  int turn_ = 0;
  int64_t falseTicks_ = 0;
  int64_t trueTicks_ = 0;
  bool chosen_ = false;
};

}  // namespace kor::core
