#pragma once
// One complex value of a graph: real part, then imaginary part. Pattern
// graphs keep the normalised amplitude in re and 0 in im.

namespace kor {

struct ComplexValue {
  double re = 0.0;
  double im = 0.0;
};

}  // namespace kor
