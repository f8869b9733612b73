#pragma once
// Whether an expression text uses the variable t or f.

namespace kor {

// 1 when the text names t or f as a variable: a name of exactly that one
// character that is not directly followed by "(". Numbers, including their
// exponents ("1e-3"), are passed over, so their "e" is no name.
int UsesTimeOrFrequency(const char* text);

}  // namespace kor
