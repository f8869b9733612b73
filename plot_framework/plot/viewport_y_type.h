#pragma once
// The Viewport dialog shows the Y type as a radio choice plus a
// "Normirovka" check: the normalised forms are the codes two above the
// plain ones.

namespace kor {

struct ViewportYChoice {
  int radio = 0;  // 0 "Pattern", 1 "Pattern dB"
  bool normalised = false;
  bool operator==(const ViewportYChoice&) const = default;
};

inline ViewportYChoice ViewportYChoiceOf(int yType) {
  return yType > 1 ? ViewportYChoice{yType - 2, true} : ViewportYChoice{yType, false};
}

inline int YTypeOfViewportChoice(const ViewportYChoice& choice) {
  return choice.radio + (choice.normalised ? 2 : 0);
}

}  // namespace kor
